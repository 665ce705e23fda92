/*
 * Declares one list of GL entry points and expands it wherever something is needed per function:
 * here for the declarations, and in GlFunctions.cpp for the definitions and the lookup. A new
 * function therefore takes a single added row. The type and the name in a row must belong
 * together, because the loaded address is cast to that type unchecked. The pointers are shared by
 * the whole program and start as null, so Load has to succeed, with a GL context current, before
 * the first call through them.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded at run time from whatever the platform
// hands over (the window's proc-address lookup), so the engine links no GL library directly and the
// same calls map onto GLES 3.0 in the browser build. Only engine/render includes this.
#include <GL/glcorearb.h>

namespace engine::render::gl {

// X(type of the pointer, name without the "gl" prefix)
#define HEWN_GL_FUNCTIONS(X)                                          \
  X(PFNGLGETERRORPROC, GetError)                                      \
  X(PFNGLGETSTRINGPROC, GetString)                                    \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                \
  X(PFNGLVIEWPORTPROC, Viewport)                                      \
  X(PFNGLCLEARPROC, Clear)                                            \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                  \
  X(PFNGLENABLEPROC, Enable)                                          \
  X(PFNGLDISABLEPROC, Disable)                                        \
  X(PFNGLCULLFACEPROC, CullFace)                                      \
  X(PFNGLFRONTFACEPROC, FrontFace)                                    \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                    \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                    \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                    \
  X(PFNGLSCISSORPROC, Scissor)                                        \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                  \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                  \
  X(PFNGLFINISHPROC, Finish)                                          \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                        \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                  \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                        \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                  \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                            \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                  \
  X(PFNGLBUFFERDATAPROC, BufferData)                                  \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)        \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)      \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                          \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                              \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                  \
  X(PFNGLCREATESHADERPROC, CreateShader)                              \
  X(PFNGLDELETESHADERPROC, DeleteShader)                              \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                              \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                            \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                      \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                            \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                            \
  X(PFNGLATTACHSHADERPROC, AttachShader)                              \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                  \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                              \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                    \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                  \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                  \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                    \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                    \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                    \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                    \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                    \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                  \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                      \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                      \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                          \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                            \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                  \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                            \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                        \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                  \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                        \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)              \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)          \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                      \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                      \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                        \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)

// Turns the row X(PFNGLCLEARPROC, Clear) into "extern PFNGLCLEARPROC Clear;". The extern matters:
// without it each source file that includes this header would define its own variable, and the
// link would fail on duplicates. The single definition lives in GlFunctions.cpp. Dropping the "gl"
// prefix avoids a clash with the real function names, and the namespace keeps short names such as
// Enable or Finish away from other code.
#define HEWN_GL_DECLARE(type, name) extern type name;
// The rows carry no separators, so the macro passed in has to end its own statement with a
// semicolon. The list macro stays defined after this point because GlFunctions.cpp expands it
// twice more, while the small helper is removed at once. In Load the Clear row becomes a lookup of
// "glClear", which is why the second column must match the GL name exactly, including its case.
HEWN_GL_FUNCTIONS(HEWN_GL_DECLARE)
#undef HEWN_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Looks every entry point up; false with the first missing name in `missing`.
bool Load(ProcLoader loader, const char*& missing);
// True only when the latest Load found the full list; false before the first Load and after a
// failed one, including one given a null loader. A failed lookup leaves the pointers it did find
// in place, so a non-null pointer does not show that the set is complete, but this flag does. It
// describes the last lookup and says nothing about whether a context is current now.
bool Loaded();

}  // namespace engine::render::gl
