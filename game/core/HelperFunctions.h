#pragma once
// General helpers of the game: scene queries, vector and angle math, comparisons, geometry tests,
// screen and UI conversions, number and time formatting, and byte and texture conversions. All static;
// none throws: bad input is logged with a "HelperFunctions: <operation>" prefix and gets a fallback.
// (Physics queries live in HelperFunctionsPhysics.)
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/mesh/Bounds.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ByteReader.h"
#include "game/core/ByteWriter.h"
#include "game/core/Texture2D.h"
#include "game/core/TimeSpan.h"

namespace engine::anim {
class Animator;
}
namespace engine::mesh {
struct Mesh;
}
namespace engine::scene {
class GameObject;
class Transform;
class World;
}  // namespace engine::scene
namespace engine::ui {
class Canvas;
}

namespace game::core {

// A record that writes and reads its own fields, for ObjectToByteArray / ByteArrayToObject:
//   void Serialize(ByteWriter&) const;
//   static std::optional<T> Deserialize(ByteReader&);   // nullopt when the bytes make no sense
template <class T>
concept ByteSerializable = requires(const T& value, ByteWriter& writer, ByteReader& reader) {
  value.Serialize(writer);
  { T::Deserialize(reader) } -> std::same_as<std::optional<T>>;
};

namespace detail {
// Frames a payload: "HWB1", payload length (u32 little-endian), payload, FNV-1a checksum (u32).
std::vector<uint8_t> FrameBytes(std::span<const uint8_t> payload);
// The payload of well-formed framed bytes; nullopt (logged) for anything else.
std::optional<std::span<const uint8_t>> UnframeBytes(std::span<const uint8_t> bytes);
}  // namespace detail

class HelperFunctions {
 public:
  struct Abbrevation {
    int64_t key;
    std::string_view value;
  };
  // Largest first: the first whose key is at most |number| abbreviates it.
  static constexpr std::array<Abbrevation, 4> s_abbrevations{
      {{1'000'000'000'000, "T"}, {1'000'000'000, "B"}, {1'000'000, "M"}, {1'000, "K"}}};

  enum class TimeFormat { HoursMinutesSeconds = 0, MinutesSeconds = 1, Seconds = 2 };

  // The separators of the device's number culture, used where the game shows numbers to the player
  // ("{0:n0}" style). The platform layer does not report a locale, so this defaults to English and the
  // app may set another. The percentage format always uses the invariant culture.
  struct NumberCulture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
  };
  static const NumberCulture& numberCulture();
  static void SetNumberCulture(NumberCulture culture);

  // --- Scene queries ---

  // Transform of the first root object of `world` that has a Canvas; null if there is none.
  static engine::scene::Transform* FindCanvasTransform(const engine::scene::World& world);
  // Sets `obj` and every descendant active or inactive, depth first.
  static void SetActiveRecursivelyExt(engine::scene::GameObject* obj, bool state);
  // Appends `parent`'s descendants (not `parent`) tagged `tag`, depth first in child order; only
  // those active in the hierarchy unless findDisabled. Descends into every child either way. Objects
  // already marked for destruction (and their subtrees) are left out.
  static void FindChildrenByTag(std::vector<engine::scene::GameObject*>& objs, engine::scene::GameObject& parent,
                                const std::string& tag, bool findDisabled);
  static engine::scene::GameObject* FindObjectWithTagWithinChildren(engine::scene::GameObject* root,
                                                                    const std::string& tag, bool findDisabled);
  static std::vector<engine::scene::GameObject*> FindObjectsWithTagWithinChildren(engine::scene::GameObject* root,
                                                                                  const std::string& tag,
                                                                                  bool findDisabled);
  // False when the animator rests in `idleStateName` outside a transition, or has no state at all;
  // true otherwise. The animator has one layer; any other layer reads as not playing (logged).
  static bool IsAnimatorPlaying(const engine::anim::Animator* animator, const std::string& idleStateName,
                                int layer = 0);
  // The current state has reached its end (normalised time >= 0.999) and no transition is running.
  static bool IsAnimatorAtClipEnd(const engine::anim::Animator* animator, int layer = 0);

  // A copy of a configuration record (its name included). A missing source is logged and gives a
  // default record, so callers always get something usable.
  template <class T>
  static T Clone(const T* asset) {
    static_assert(std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>);
    if (!asset) {
      engine::core::Log::Error("HelperFunctions: Clone: the asset to copy is missing; using a default one");
      return T{};
    }
    return *asset;
  }
  template <class T>
  static std::shared_ptr<T> Clone(const std::shared_ptr<T>& asset) {
    return std::make_shared<std::remove_const_t<T>>(Clone<std::remove_const_t<T>>(asset.get()));
  }

  // --- Vector and angle math ---

  // Normalises in place only when the squared length exceeds epsilon squared.
  static void NormalizeSafe(glm::vec3& vector, float epsilon = 1e-5f);
  static void NormalizeSafe(glm::vec2& vector, float epsilon = 1e-5f);
  static glm::vec2 ToXZ2D(const glm::vec3& vector3) { return {vector3.x, vector3.z}; }
  static glm::vec3 ToXZ3D(const glm::vec2& vector2) { return {vector2.x, 0.0f, vector2.y}; }
  static glm::vec3 ToVector3(const glm::vec2& vector2) { return {vector2.x, vector2.y, 0.0f}; }
  // +x turned by angleDeg degrees about z.
  static glm::vec2 GetVector2ByAngle(float angleDeg);
  // atan2(y, x) in degrees, in (-180, 180].
  static float GetAngleByVector2(const glm::vec2& vec);
  // Clamps an angle in degrees into [from, to] around 0, working in [0, 360): e.g. -30 in [-45, 45]
  // stays as 330, 60 becomes 45.
  static float ClampAngle(float angle, float from, float to);
  template <class T>
  static T Clamp(const T& val, const T& min, const T& max) {
    if (val < min) return min;
    if (max < val) return max;
    return val;
  }
  // Direction at a random angle in [minAngle, maxAngle] degrees, length random in [radiusMin, radiusMax].
  static glm::vec2 GetRandomVector(float radiusMin, float radiusMax, float minAngle, float maxAngle);
  // Uniform point in the box (3D), or in the 2D box [min, max] as (x, y, 0).
  static glm::vec3 GetRandomPositionInRegion(const engine::mesh::Bounds& bounds);
  static glm::vec3 GetRandomPositionInRegion(const glm::vec2& min, const glm::vec2& max);
  static glm::vec3 RotatePointAroundPivot(const glm::vec3& point, const glm::vec3& pivot, const glm::quat& rotation);
  // Euler angles in degrees, in the game's z, x, y order.
  static glm::vec3 RotatePointAroundPivot(const glm::vec3& point, const glm::vec3& pivot,
                                          const glm::vec3& eulerDegrees);
  // Each coordinate to the nearest whole number, halves to the even neighbour.
  static glm::vec3 SnapPositionToGrid(const glm::vec3& pos);
  // Maps value from [from1, to1] to [from2, to2], unclamped. An empty source range gives from2.
  static float Remap(float value, float from1, float to1, float from2, float to2);
  static double LerpDouble(double a, double b, double t) { return t * b + (1.0 - t) * a; }
  // Moves a point along direction v onto the plane y = `y`. A v without a vertical part cannot
  // reach the plane: identity (logged).
  static glm::mat4 CreateMatrixToMovePointOntoXZPlane(const glm::vec3& v, float y);

  // --- Comparisons ---

  static bool CompareFloat(float a, float b, float epsilon = 1e-5f);
  static bool CompareVector2(const glm::vec2& a, const glm::vec2& b, float epsilon = 1e-5f);
  static bool CompareVector3(const glm::vec3& a, const glm::vec3& b, float epsilon = 1e-5f);
  static bool CompareColors(const glm::vec4& a, const glm::vec4& b, bool ignoreAlpha = false, float epsilon = 1e-3f);

  // --- Geometry tests ---

  // Segments p1-p2 and p3-p4 meet, end points included; parallel (also collinear) ones never do.
  // A segment of zero length is a point: it meets the other segment when it lies on it.
  static bool CheckLineSegmentIntersection(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3,
                                           const glm::vec2& p4);
  // The segment A-B crosses or touches the circle's outline (a segment wholly inside does not).
  // A segment of zero length is a point: it meets the circle when it lies inside or on it.
  static bool CheckLineCircleIntersection(const glm::vec2& linePointA, const glm::vec2& linePointB,
                                          const glm::vec2& circlePos, float circleRadius);
  // The rectangles overlap, edges included.
  static bool Contains(const engine::ui::Rect& one, const engine::ui::Rect& two);
  // The element's rectangle in screen pixels with the origin at the top-left corner.
  static engine::ui::Rect GetRect(engine::ui::RectTransform& rectTransform);
  // Corners in the order (min,min,min), (min,min,max), (min,max,min), (min,max,max), (max,min,min), ...
  static void GetCornersInWorldSpace(const engine::mesh::Bounds& boundsWorld, std::array<glm::vec3, 8>& positions);
  // The corners of the mesh's local bounds, through `trans` into world space.
  static void GetCornersInWorldSpace(const engine::mesh::Mesh& mesh, const engine::scene::Transform& trans,
                                     std::array<glm::vec3, 8>& positions);
  static bool IsObjectFullyInBounds(const engine::mesh::Bounds& boundsInWorldSpace,
                                    std::span<const glm::vec3> objectCornersInWorldSpace);
  // The corners, taken into `trans`'s local space, lie in the mesh's local bounds (with a tolerance
  // of a few float steps for the round trip through the matrices).
  static bool IsObjectFullyInBounds(const engine::mesh::Mesh& mesh, const engine::scene::Transform& trans,
                                    std::span<const glm::vec3> objectCornersInWorldSpace);

  // --- Screen and UI space ---

  static bool IsScreenPositionInRectangleBounds(const glm::vec2& screenPos, engine::ui::RectTransform& rectTransform);
  // World point -> screen (main camera) -> point on the canvas plane (canvas camera), as world (x, y).
  // A failed conversion is logged and gives the canvas pivot.
  static glm::vec2 WorldToCanvasSpace(const glm::vec3& worldPosition, engine::ui::Canvas& canvas);
  // The touch on the canvas: screen position (z 0) for an overlay, the point on the canvas plane for a
  // camera canvas, zero for a world-space canvas (or a missing canvas or touch).
  static glm::vec3 TouchPosition(engine::ui::Canvas* _Canvas, int touchID);
  // While held: movement since lastMousePos (zero without one), and lastMousePos becomes mousePos.
  // Not held: lastMousePos is cleared and the delta is zero.
  static glm::vec2 GetMouseDelta(const glm::vec2& mousePos, bool isHoldingMouse,
                                 std::optional<glm::vec2>& lastMousePos);

  // --- Text formatting ---

  // Group separators, no decimals: 1234567 -> "1,234,567" in the English culture.
  static std::string FormatLongNumber(int64_t number);
  // Abbreviated for idle-game counters: 1,234,567 -> "1.2M", 2,000 -> "2K"; below 1,000 the number
  // with two decimals, or as short as it goes with noExtraZeroes (999.5 -> "999.50" / "999.5").
  static std::string FormatIdleGameGold(double number, bool noExtraZeroes = false);
  // Two decimals, or the rounded whole number when both decimals are 0 (2.999 -> "3").
  static std::string FormatDouble(double myNumber);
  // Whole percent, invariant culture: 0.25 -> "25 %".
  static std::string FormatFloatPercentage(float percentage);
  // Milliseconds as "hh:mm:ss", "mm:ss" or "ss" of the span's components; days are dropped.
  static std::string FormatTime(int64_t timeMS, TimeFormat format);
  static std::string FormatTimeSpanDDHHMMSS(const TimeSpan& timeSpan);
  static std::string FormatTimeSpanHHMMSS(const TimeSpan& timeSpan);
  static std::string FormatTimeSpanMMSS(const TimeSpan& timeSpan);
  static std::string FormatTimeSpanSS(const TimeSpan& timeSpan);
  // The shortest of the above that shows the span's largest non-zero unit.
  static std::string FormatTimeSpanAuto(const TimeSpan& timeSpan);
  // Removes all white space (ASCII and the Unicode spaces and line separators, in UTF-8).
  static std::string RemoveWhiteSpace(std::string_view input);

  // --- Serialization and textures ---

  // A record to bytes and back. Only for records that are trivially copyable (copied as they lie in
  // memory, on this device) or that serialise themselves (ByteSerializable): never a general object
  // graph, so bytes from outside can at worst fail to read. Malformed, short or foreign bytes give
  // nullopt and a logged error. Trivially copyable records travel in this device's byte order, padding
  // included, and must not hold pointers; records with bools or enums read from outside should
  // serialise themselves so that impossible values are refused.
  template <class T>
  requires(ByteSerializable<T> ||
           std::is_trivially_copyable_v<T>) static std::vector<uint8_t> ObjectToByteArray(const T& obj) {
    if constexpr (ByteSerializable<T>) {
      ByteWriter writer;
      obj.Serialize(writer);
      return detail::FrameBytes(writer.bytes());
    } else {
      return detail::FrameBytes(AsBytes(obj));
    }
  }
  template <class T>
  requires(ByteSerializable<T> ||
           (std::is_trivially_copyable_v<T> &&
            std::is_default_constructible_v<T>)) static std::optional<T> ByteArrayToObject(std::span<const uint8_t>
                                                                                               arrBytes) {
    std::optional<std::span<const uint8_t>> payload = detail::UnframeBytes(arrBytes);
    if (!payload) return std::nullopt;
    if constexpr (ByteSerializable<T>) {
      ByteReader reader(*payload);
      std::optional<T> value = T::Deserialize(reader);
      if (!value || reader.failed() || reader.remaining() != 0) {
        engine::core::Log::Error("HelperFunctions: ByteArrayToObject: the bytes do not hold this record");
        return std::nullopt;
      }
      return value;
    } else {
      if (payload->size() != sizeof(T)) {
        engine::core::Log::Error("HelperFunctions: ByteArrayToObject: expected " + std::to_string(sizeof(T)) +
                                 " bytes of record, got " + std::to_string(payload->size()));
        return std::nullopt;
      }
      T value{};
      std::memcpy(&value, payload->data(), sizeof(T));
      return value;
    }
  }

  // Reads the render target into a new RGBA texture of its size; empty (logged) when it cannot.
  static Texture2D ToTexture2D(const RenderTextureSource& rTex);
  static std::vector<uint8_t> GetBytesFromRenderTexture(const RenderTextureSource& renderTexture);
  // A width x height texture filled from RGBA bytes; missing bytes stay transparent black and extra
  // ones are ignored (both logged). Sizes outside 1..16384 give an empty texture.
  static Texture2D CreateTextureFromBytes(std::span<const uint8_t> bytes, int width, int height);

 private:
  template <class T>
  static std::span<const uint8_t> AsBytes(const T& obj) {
    return {reinterpret_cast<const uint8_t*>(&obj), sizeof(T)};
  }
};

}  // namespace game::core
