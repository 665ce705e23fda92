/*
 * Stateless helpers for records, scene lookups, vector math, hit tests, number and time text, and
 * textures. The only state they keep is the current number culture, which SetNumberCulture
 * replaces and most number formatters read at each call. Decimal text is built from digit strings
 * by FormatFixed and FormatShortest, so rounding and separators do not depend on the C library's
 * choices. Records are wrapped by FrameBytes and must pass through UnframeBytes before their
 * payload is read. Unusable input is mostly logged and answered with a neutral value such as null,
 * zero or an empty result.
 */
#include "game/core/HelperFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace game::core {

using engine::core::Log;
using engine::scene::GameObject;
using engine::scene::Transform;

namespace {

// A function-local static is built on first use, so formatting also works while other static
// objects are still being initialised.
HelperFunctions::NumberCulture& CultureStorage() {
  static HelperFunctions::NumberCulture culture;
  return culture;
}

// Holds the default separators and is untouched by SetNumberCulture, for text that must look the
// same in every language.
const HelperFunctions::NumberCulture& InvariantCulture() {
  static const HelperFunctions::NumberCulture invariant;
  return invariant;
}

// Nearest whole number, halves to the even neighbour, independent of the floating-point environment.
double RoundHalfToEven(double x) {
  // floor makes the fraction non-negative for negative input too: -2.5 gives lower -3 and fraction
  // 0.5, and as -3 is odd the result is -2. Likewise 2.5 gives 2 and 3.5 gives 4.
  double lower = std::floor(x);
  double fraction = x - lower;
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::string NonFinite(double value) {
  // NaN is tested first because every comparison with it is false, which would make the next line
  // report it as positive infinity.
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-\u221E" : "\u221E";
}

// Expects bare digits without a sign, since a separator goes wherever a multiple of three
// characters remains: "1234567" is split before the 2 and the 5, but "-123" would get a separator
// right after its minus.
std::string GroupThousands(std::string_view digits, std::string_view separator) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// Fixed-point text of value * 10^shift with `decimals` decimals, halves rounded away from zero. With
// `significant` > 0 the value is first rounded to that many significant digits, as the game's custom
// number patterns ("0.00") do with 15, so 2.675 (stored as 2.67499...) shows as 2.68; with 0 the exact
// binary value decides, as the percent format does. Zero never carries a minus sign.
std::string FormatFixed(double value, int decimals, int shift, bool groups,
                        const HelperFunctions::NumberCulture& culture, int significant) {
  if (!std::isfinite(value)) return NonFinite(value);
  // 30 digits beyond the ones kept are far finer than the distance between a double and any rounding
  // midpoint it does not equal, so the rounding below sees the exact value.
  int precision = decimals + shift + 30;
  // The first call only measures. A large double can have over 300 integer digits, so the buffer
  // is sized to fit, with one extra character for the terminator that is cut off again below.
  int length = std::snprintf(nullptr, 0, "%.*f", precision, value);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", precision, value);
  text.resize(static_cast<size_t>(length));

  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  size_t dot = text.find('.');
  std::string digits = text.substr(0, dot);
  // Scaling by a power of ten only moves the decimal point within the digit string, so no
  // multiplication adds an error of its own. For 0.125 with shift 2 the digits are "0125..." and
  // the point moves from 1 to 3, which reads as 012.5.
  size_t point = digits.size() + static_cast<size_t>(shift);  // integer digits after scaling
  if (dot != std::string::npos) digits += text.substr(dot + 1);

  // Keeps digits [0, keep) and rounds by the first dropped digit.
  auto roundAt = [&](size_t keep) {
    // Nothing lies beyond the digits kept, so there is nothing to round.
    if (keep >= digits.size()) return;
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return;
    // The carry turns trailing nines into zeros and raises the digit before them. When every kept
    // digit was a nine, a new leading 1 is inserted and the point moves right: 9.999 at two
    // decimals goes from "999" to "000" to "1000" with point 2, giving 10.00.
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
    } else {
      digits.insert(digits.begin(), '1');
      ++point;
    }
  };
  // This rounding must come before the one to decimals. For 2.675 the stored digits 2674999...
  // become 267500... at 15 digits, and only then does the third decimal, now a 5, round up to
  // 2.68. Leading zeros do not count as significant, and a value of zero has no first digit and is
  // skipped.
  if (significant > 0) {
    size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) roundAt(first + static_cast<size_t>(significant));
  }
  roundAt(point + static_cast<size_t>(decimals));
  // Rounding to significant digits can cut the string short of the decimal point. The zeros put
  // back keep the magnitude: an 18-digit whole number keeps 15 digits, then gets three zeros plus
  // those for its decimals.
  if (digits.size() < point + static_cast<size_t>(decimals)) digits.resize(point + static_cast<size_t>(decimals), '0');

  std::string intDigits = digits.substr(0, point);
  std::string decDigits = digits.substr(point, static_cast<size_t>(decimals));
  // Strips leading zeros, such as those a scaled fraction leaves, but keeps one: "012" becomes
  // "12" and "000" becomes "0".
  size_t firstNonZero = intDigits.find_first_not_of('0');
  intDigits = firstNonZero == std::string::npos ? "0" : intDigits.substr(firstNonZero);

  // Decided on the rounded digits, not on the value, so -0.001 at two decimals prints as 0.00
  // without a minus.
  bool isZero = (intDigits + decDigits).find_first_not_of('0') == std::string::npos;
  std::string out = negative && !isZero ? "-" : "";
  out += groups ? GroupThousands(intDigits, culture.groupSeparator) : intDigits;
  if (decimals > 0) out += culture.decimalSeparator + decDigits;
  return out;
}

constexpr int kCustomPatternDigits = 15;

// The shortest text that reads back as the same double; plain digits for exponents -4..14, else
// "1.5E+15" style, as the game's default number format writes them.
std::string FormatShortest(double value, const HelperFunctions::NumberCulture& culture) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0.0) return "0";
  char buffer[64];
  // to_chars without a precision yields the shortest digits that read back exactly, and it ignores
  // the C locale. Scientific form gives a mantissa and an exponent that the code below can lay out
  // either way.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  size_t e = sci.find('e');
  std::string mantissa(sci.substr(0, e));
  int exponent = 0;
  // from_chars does not accept a leading plus, so it is stepped over; a minus is left for it to
  // parse.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  std::string out = negative ? "-" : "";
  // The exponent says where the point goes among the collected digits. 0.05 has digits "5" and
  // exponent -2, so one zero goes in between; 1200 has "12" and exponent 3, so two zeros follow;
  // 1234.5 has "12345" and exponent 3, so the point goes after four digits.
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      out += "0" + culture.decimalSeparator + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
      out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
      out += digits.substr(0, static_cast<size_t>(exponent) + 1) + culture.decimalSeparator +
             digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += culture.decimalSeparator + digits.substr(1);
  char exponentText[16];
  // The exponent has a sign and at least two digits: 1e15 gives "1E+15" and 0.00001 gives "1E-05".
  std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + exponentText;
}

// Two digits at least, with the sign in front: 5 -> "05", -5 -> "-05".
std::string TwoDigits(int64_t value) {
  // Negating in unsigned arithmetic also handles the smallest int64_t, whose magnitude does not
  // fit the signed type.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return (value < 0 ? "-" : "") + digits;
}

std::string Vec3Text(const glm::vec3& v) { return engine::core::Format("({0}, {1}, {2})", v.x, v.y, v.z); }

bool PointOnSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
  glm::vec2 ab = b - a;
  glm::vec2 ap = p - a;
  float length = glm::length(ab);
  // The cross product equals the segment's length times the point's distance from its line. The
  // limit grows with the squared length, so for segments longer than 1 the allowed distance is
  // 1e-5 of the length.
  float cross = ab.x * ap.y - ab.y * ap.x;
  if (std::abs(cross) > 1e-5f * std::max(1.0f, length) * std::max(1.0f, length)) return false;
  // The projection onto the segment runs from 0 at a to the squared length at b. With a = (0,0), b
  // = (4,0) and p = (5,0) it is 20, above 16, so p lies on the line but past the end.
  float along = glm::dot(ap, ab);
  return along >= 0.0f && along <= glm::dot(ab, ab);
}

// Unicode white space (the "\s" class): decoded from UTF-8, byte length in `size`; 0 if not white space.
bool IsWhiteSpaceAt(std::string_view text, size_t i, size_t& size) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  size = 1;
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return true;
  uint32_t code = 0;
  if (c == 0xC2 && i + 1 < text.size()) {
    // After a C2 lead byte, the second byte of valid UTF-8 equals the code point itself, so A0
    // stands for U+00A0, the no-break space.
    code = byte(i + 1);  // U+0080..U+00BF
    size = 2;
    return code == 0x85 || code == 0xA0;
  }
  if ((c == 0xE1 || c == 0xE2 || c == 0xE3) && i + 2 < text.size()) {
    // Joins the 4 low bits of the lead byte with 6 bits from each of the two bytes after it: E3 80
    // 80 gives 0x3000, the ideographic space. These three lead bytes are enough for the listed
    // code points.
    code = (static_cast<uint32_t>(c & 0x0F) << 12) | (static_cast<uint32_t>(byte(i + 1) & 0x3F) << 6) |
           static_cast<uint32_t>(byte(i + 2) & 0x3F);
    // Both following bytes must be UTF-8 continuation bytes (binary 10xxxxxx); otherwise malformed
    // text could combine into a white space code by chance.
    if ((byte(i + 1) & 0xC0) != 0x80 || (byte(i + 2) & 0xC0) != 0x80) return false;
    size = 3;
    return code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F ||
           code == 0x205F || code == 0x3000;
  }
  return false;
}

// With this limit on both sides, the byte count of a texture stays at or below 16384 * 16384 * 4,
// which is 1 GiB.
constexpr int kMaxTextureSide = 16384;

bool ValidTextureSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

// UnframeBytes compares these bytes before it believes the length field. Changing them makes
// records that are already stored unreadable.
constexpr uint8_t kMagic[4] = {'H', 'W', 'B', '1'};
constexpr size_t kHeaderSize = 8;   // magic + payload length
constexpr size_t kTrailerSize = 4;  // checksum

// The 32-bit FNV-1a hash: xor first, then multiply, wrapping modulo 2^32. An empty payload gives
// the start value. Both constants are part of the stored format, since a different hash fails the
// check on existing records.
uint32_t Fnv1a(std::span<const uint8_t> bytes) {
  uint32_t hash = 2166136261u;
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= 16777619u;
  }
  return hash;
}

// Assembled byte by byte, so neither the machine's byte order nor the alignment of p matters. The
// bytes 10 01 00 00 (hex) give 16 + 256 = 272. AppendU32 is the exact inverse.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// --- Serialisation framing ---

std::vector<uint8_t> detail::FrameBytes(std::span<const uint8_t> payload) {
  // Subtracting on the constant side avoids an overflow in the test and guarantees that the whole
  // frame, not just the payload, has a size that fits 32 bits.
  if (payload.size() > std::numeric_limits<uint32_t>::max() - kHeaderSize - kTrailerSize) {
    Log::Error("HelperFunctions: ObjectToByteArray: record of " + std::to_string(payload.size()) +
               " bytes is too large");
    // Distinct from success, because even an empty payload gives a 12-byte frame.
    return {};
  }
  // The layout is magic, payload length, payload, checksum of the payload alone; 5 payload bytes
  // make a frame of 4 + 4 + 5 + 4 = 17.
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  out.reserve(kHeaderSize + payload.size() + kTrailerSize);
  AppendU32(out, static_cast<uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  AppendU32(out, Fnv1a(payload));
  return out;
}

// The returned span points into `bytes` and is valid only as long as that buffer. nullopt means
// failure, while an empty span is a valid empty record.
std::optional<std::span<const uint8_t>> detail::UnframeBytes(std::span<const uint8_t> bytes) {
  auto fail = [](const std::string& why) -> std::optional<std::span<const uint8_t>> {
    Log::Error("HelperFunctions: ByteArrayToObject: " + why);
    return std::nullopt;
  };
  // Must come first: it keeps the magic and length reads inside the buffer and the subtraction
  // below from wrapping around.
  if (bytes.size() < kHeaderSize + kTrailerSize) return fail(std::to_string(bytes.size()) + " bytes is too short");
  if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) return fail("not a serialised record");
  uint32_t length = ReadU32(bytes.data() + 4);
  // An exact match is required, so both truncated records and records with extra bytes at the end
  // are refused, and the payload and checksum reads that follow stay in range.
  if (length != bytes.size() - kHeaderSize - kTrailerSize) {
    return fail("record length " + std::to_string(length) + " does not match the " + std::to_string(bytes.size()) +
                " bytes given");
  }
  std::span<const uint8_t> payload = bytes.subspan(kHeaderSize, length);
  if (ReadU32(bytes.data() + kHeaderSize + length) != Fnv1a(payload)) return fail("checksum mismatch");
  return payload;
}

// --- Culture ---

const HelperFunctions::NumberCulture& HelperFunctions::numberCulture() { return CultureStorage(); }

// Replaces the object that numberCulture() returns by reference, so references obtained earlier
// show the new separators as well.
void HelperFunctions::SetNumberCulture(NumberCulture culture) { CultureStorage() = std::move(culture); }

// --- Scene queries ---

Transform* HelperFunctions::FindCanvasTransform(const engine::scene::World& world) {
  // Looks only at root objects, not at their children. The first one in root order that holds a
  // Canvas and is not marked for destruction wins; without one the result is null.
  for (GameObject* root : world.rootObjects()) {
    if (!root->destroyMarked() && root->GetComponent<engine::ui::Canvas>()) return &root->transform();
  }
  return nullptr;
}

void HelperFunctions::SetActiveRecursivelyExt(GameObject* obj, bool state) {
  if (!obj) {
    Log::Warning("HelperFunctions: SetActiveRecursivelyExt: no object");
    return;
  }
  obj->VisitDepthFirst(true, [state](GameObject& o) {
    o.SetActive(state);
    return true;
  });
}

void HelperFunctions::FindChildrenByTag(std::vector<GameObject*>& objs, GameObject& parent, const std::string& tag,
                                        bool findDisabled) {
  // A copy: nothing here changes the hierarchy, but callers may hold the list across callbacks.
  std::vector<Transform*> children = parent.transform().children();
  // Pre-order walk: an object is added before its own descendants, and the parent passed in is
  // never tested itself. Results are appended, so what `objs` already holds stays.
  for (Transform* child : children) {
    GameObject& object = child->gameObject();
    // Skips the whole subtree, unlike a wrong tag or an inactive object, below which the search
    // goes on.
    if (object.destroyMarked()) continue;  // already gone as far as the game is concerned
    if (object.CompareTag(tag) && (findDisabled || object.activeInHierarchy())) objs.push_back(&object);
    FindChildrenByTag(objs, object, tag, findDisabled);
  }
}

GameObject* HelperFunctions::FindObjectWithTagWithinChildren(GameObject* root, const std::string& tag,
                                                             bool findDisabled) {
  // Gathers every match before taking the first, so the cost is that of the full search. A missing
  // root is logged in the call and comes back as an empty list, hence null.
  std::vector<GameObject*> found = FindObjectsWithTagWithinChildren(root, tag, findDisabled);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> HelperFunctions::FindObjectsWithTagWithinChildren(GameObject* root, const std::string& tag,
                                                                           bool findDisabled) {
  std::vector<GameObject*> found;
  if (!root) {
    Log::Warning("HelperFunctions: FindObjectsWithTagWithinChildren: no root object");
    return found;
  }
  FindChildrenByTag(found, *root, tag, findDisabled);
  return found;
}

bool HelperFunctions::IsAnimatorPlaying(const engine::anim::Animator* animator, const std::string& idleStateName,
                                        int layer) {
  if (!animator) {
    Log::Warning("HelperFunctions: IsAnimatorPlaying: no animator");
    return false;
  }
  if (layer != 0) {
    Log::Warning("HelperFunctions: IsAnimatorPlaying: animators have one layer, asked for layer " +
                 std::to_string(layer));
    return false;
  }
  if (!animator->hasState()) return false;
  // Only resting in the idle state counts as not playing; an animator in a transition counts as
  // playing even while it still reports the idle state.
  return !(animator->IsInState(idleStateName) && !animator->IsInTransition());
}

bool HelperFunctions::IsAnimatorAtClipEnd(const engine::anim::Animator* animator, int layer) {
  if (!animator) {
    Log::Warning("HelperFunctions: IsAnimatorAtClipEnd: no animator");
    return false;
  }
  if (layer != 0) {
    Log::Warning("HelperFunctions: IsAnimatorAtClipEnd: animators have one layer, asked for layer " +
                 std::to_string(layer));
    return false;
  }
  // The threshold just below 1 accepts a time that stops a rounding error short of the end. A
  // running transition means the animator is not at rest there, so it gives false.
  return animator->hasState() && animator->normalizedTime() >= 0.999f && !animator->IsInTransition();
}

// --- Vector and angle math ---

void HelperFunctions::NormalizeSafe(glm::vec3& vector, float epsilon) {
  // Comparing squares saves the root for short vectors. A vector no longer than epsilon is left as
  // it is, not set to zero, so callers can't rely on unit length; a zero vector never causes a
  // division by zero.
  float squared = glm::dot(vector, vector);
  if (squared > epsilon * epsilon) vector /= std::sqrt(squared);
}

void HelperFunctions::NormalizeSafe(glm::vec2& vector, float epsilon) {
  float squared = glm::dot(vector, vector);
  if (squared > epsilon * epsilon) vector /= std::sqrt(squared);
}

// 0 degrees points along +x and 90 along +y, so angles run counter-clockwise with y up.
// GetAngleByVector2 is the inverse.
glm::vec2 HelperFunctions::GetVector2ByAngle(float angleDeg) {
  float radians = glm::radians(angleDeg);
  return {std::cos(radians), std::sin(radians)};
}

// The result lies between -180 and 180 degrees, and a zero vector gives 0 instead of failing.
float HelperFunctions::GetAngleByVector2(const glm::vec2& vec) { return glm::degrees(std::atan2(vec.y, vec.x)); }

// Meant for a range around zero, with `from` negative, and an angle no lower than -360, as only
// one turn is added. With limits -20 and 45, an angle of -30 becomes 330 and is raised to 340,
// which is -20 expressed as a positive angle; 60 is lowered to 45. Results in the upper half are
// not brought back to negative values.
float HelperFunctions::ClampAngle(float angle, float from, float to) {
  if (angle < 0.0f) angle += 360.0f;
  if (angle > 180.0f) return std::max(angle, from + 360.0f);
  return std::min(angle, to);
}

glm::vec2 HelperFunctions::GetRandomVector(float radiusMin, float radiusMax, float minAngle, float maxAngle) {
  // The angle is drawn before the radius; swapping the two would give different vectors for the
  // same random sequence.
  float angle = engine::core::Random::Range(minAngle, maxAngle);
  float radius = engine::core::Random::Range(radiusMin, radiusMax);
  return GetVector2ByAngle(angle) * radius;
}

glm::vec3 HelperFunctions::GetRandomPositionInRegion(const engine::mesh::Bounds& bounds) {
  glm::vec3 lo = bounds.min(), hi = bounds.max();
  // Separate statements fix the drawing order as x, y, z, so a given random sequence leads to the
  // same position.
  float x = engine::core::Random::Range(lo.x, hi.x);
  float y = engine::core::Random::Range(lo.y, hi.y);
  float z = engine::core::Random::Range(lo.z, hi.z);
  return {x, y, z};
}

glm::vec3 HelperFunctions::GetRandomPositionInRegion(const glm::vec2& min, const glm::vec2& max) {
  float x = engine::core::Random::Range(min.x, max.x);
  float y = engine::core::Random::Range(min.y, max.y);
  return {x, y, 0.0f};
}

glm::vec3 HelperFunctions::RotatePointAroundPivot(const glm::vec3& point, const glm::vec3& pivot,
                                                  const glm::quat& rotation) {
  // Moves the pivot to the origin, rotates, and moves back. Turning (2,0,0) by 90 degrees about z
  // around the pivot (1,0,0) gives (1,1,0).
  return pivot + rotation * (point - pivot);
}

glm::vec3 HelperFunctions::RotatePointAroundPivot(const glm::vec3& point, const glm::vec3& pivot,
                                                  const glm::vec3& eulerDegrees) {
  return RotatePointAroundPivot(point, pivot, engine::scene::EulerToQuat(eulerDegrees));
}

// Grid cells are one unit wide. Positions exactly between two cells go to the even one, so 1.5 and
// 2.5 both snap to 2.
glm::vec3 HelperFunctions::SnapPositionToGrid(const glm::vec3& pos) {
  return {static_cast<float>(RoundHalfToEven(pos.x)), static_cast<float>(RoundHalfToEven(pos.y)),
          static_cast<float>(RoundHalfToEven(pos.z))};
}

float HelperFunctions::Remap(float value, float from1, float to1, float from2, float to2) {
  if (to1 == from1) return from2;  // an empty source range has no inside to map from
  // The result isn't clamped: 15 mapped from 0..10 to 0..100 gives 150. Reversed ranges work too,
  // as the signs of the differences carry through.
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

glm::mat4 HelperFunctions::CreateMatrixToMovePointOntoXZPlane(const glm::vec3& v, float y) {
  // Every slope below divides by v.y, so a direction that is nearly horizontal is refused before
  // it can produce huge or infinite entries.
  if (std::abs(v.y) < 1e-8f) {
    Log::Warning("HelperFunctions: CreateMatrixToMovePointOntoXZPlane: the direction " + Vec3Text(v) +
                 " never reaches a horizontal plane; using identity");
    return glm::mat4(1.0f);
  }
  // glm is column-major: m[column][row].
  glm::mat4 m(1.0f);
  // A point p slides along v until its height is y, so its x becomes p.x + v.x * (y - p.y) / v.y,
  // and z likewise. The part that depends on p.y goes in column 1 and the constant part in column
  // 3. With v = (1,-2,0) and y = 0, the point (0,10,0) lands on (5,0,0).
  m[1][0] = -v.x / v.y;
  m[3][0] = v.x * y / v.y;
  m[1][1] = 0.0f;
  m[3][1] = y;
  m[1][2] = -v.z / v.y;
  m[3][2] = v.z * y / v.y;
  return m;
}

// --- Comparisons ---

bool HelperFunctions::CompareFloat(float a, float b, float epsilon) { return std::abs(a - b) < epsilon; }

bool HelperFunctions::CompareVector2(const glm::vec2& a, const glm::vec2& b, float epsilon) {
  glm::vec2 d = a - b;
  // Compares the distance between the points, not each axis: two components that are both off by
  // 0.8 epsilon give 1.28 epsilon squared and count as different. The test is strict, so with
  // epsilon 0 even equal vectors fail.
  return glm::dot(d, d) < epsilon * epsilon;
}

bool HelperFunctions::CompareVector3(const glm::vec3& a, const glm::vec3& b, float epsilon) {
  glm::vec3 d = a - b;
  return glm::dot(d, d) < epsilon * epsilon;
}

bool HelperFunctions::CompareColors(const glm::vec4& a, const glm::vec4& b, bool ignoreAlpha, float epsilon) {
  // Each channel is compared separately, so small differences in several channels do not add up as
  // they do for vectors.
  return std::abs(a.r - b.r) < epsilon && std::abs(a.g - b.g) < epsilon && std::abs(a.b - b.b) < epsilon &&
         (ignoreAlpha || std::abs(a.a - b.a) < epsilon);
}

// --- Geometry tests ---

bool HelperFunctions::CheckLineSegmentIntersection(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3,
                                                   const glm::vec2& p4) {
  // A segment without length would make the determinant below zero and be taken for parallel, so
  // points are handled first.
  bool firstIsPoint = p1 == p2;
  bool secondIsPoint = p3 == p4;
  if (firstIsPoint && secondIsPoint) return p1 == p3;
  if (firstIsPoint) return PointOnSegment(p1, p3, p4);
  if (secondIsPoint) return PointOnSegment(p3, p1, p2);

  float d = (p2.y - p1.y) * (p3.x - p4.x) - (p2.x - p1.x) * (p3.y - p4.y);
  // Parallel segments have no single crossing point and give false, also when they lie on the same
  // line and overlap.
  if (d == 0.0f) return false;
  // q / d is the crossing's position along p1-p2 and r / d that along p3-p4; both must lie in
  // 0..1, with touching ends included. Comparing with d avoids the division but needs both signs
  // of d. For (0,0)-(2,2) and (0,2)-(2,0), d is -8 and q and r are -4, so they cross halfway.
  float q = (p1.x - p3.x) * (p3.y - p4.y) - (p1.y - p3.y) * (p3.x - p4.x);
  float r = (p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x);
  if (d > 0.0f) return q >= 0.0f && q <= d && r >= 0.0f && r <= d;
  return q <= 0.0f && q >= d && r <= 0.0f && r >= d;
}

bool HelperFunctions::CheckLineCircleIntersection(const glm::vec2& linePointA, const glm::vec2& linePointB,
                                                  const glm::vec2& circlePos, float circleRadius) {
  glm::vec2 d = linePointB - linePointA;
  glm::vec2 f = linePointA - circlePos;
  float a = glm::dot(d, d);
  float c = glm::dot(f, f) - circleRadius * circleRadius;
  // Both points coincide, so there is no direction to solve for; the point counts as a hit
  // anywhere in the disc or on its edge.
  if (a == 0.0f) return c <= 0.0f;
  float b = 2.0f * glm::dot(f, d);
  // Puts the point A + t * d into the circle's equation and solves for t. A segment from (-2,0) to
  // (2,0) through a unit circle at the origin has a = 16, b = -16 and c = 3, so t is 0.25 and
  // 0.75.
  float discriminant = b * b - 4.0f * a * c;
  if (discriminant < 0.0f) return false;
  float root = std::sqrt(discriminant);
  float t1 = (-b - root) / (2.0f * a);
  float t2 = (-b + root) / (2.0f * a);
  // Only crossings with the outline between the end points count, so a longer segment that lies
  // wholly inside the circle has t1 below 0 and t2 above 1 and gives false.
  return (t1 >= 0.0f && t1 <= 1.0f) || (t2 >= 0.0f && t2 <= 1.0f);
}

bool HelperFunctions::Contains(const engine::ui::Rect& one, const engine::ui::Rect& two) {
  // True when the rectangles overlap or share an edge; neither has to enclose the other, and the
  // order of the arguments doesn't matter.
  return one.xMin() <= two.xMax() && two.xMin() <= one.xMax() && one.yMin() <= two.yMax() && two.yMin() <= one.yMax();
}

engine::ui::Rect HelperFunctions::GetRect(engine::ui::RectTransform& rectTransform) {
  glm::vec3 position = rectTransform.pivotWorldPosition();
  glm::vec3 scale = rectTransform.transform().lossyScale();
  engine::ui::Rect local = rectTransform.rect();
  float width = local.width * scale.x;
  float height = local.height * scale.y;
  float screenHeight = engine::ui::Canvas::screenSize().y;
  // Flips y from bottom-up to top-down, so the rectangle's y is its upper edge. On a screen 1000
  // high, a pivot at 300 with height 100 and pivot.y 0.5 gives 700 - 50 = 650, matching a top edge
  // at 350 from the bottom.
  return {position.x - width * rectTransform.pivot.x,
          (screenHeight - position.y) - height * (1.0f - rectTransform.pivot.y), width, height};
}

void HelperFunctions::GetCornersInWorldSpace(const engine::mesh::Bounds& boundsWorld,
                                             std::array<glm::vec3, 8>& positions) {
  glm::vec3 lo = boundsWorld.min(), hi = boundsWorld.max();
  // z changes fastest, then y, then x, so a corner's index is 4 * x + 2 * y + z with 0 for low and
  // 1 for high: index 5 is high x, low y, high z.
  positions = {glm::vec3{lo.x, lo.y, lo.z}, glm::vec3{lo.x, lo.y, hi.z}, glm::vec3{lo.x, hi.y, lo.z},
               glm::vec3{lo.x, hi.y, hi.z}, glm::vec3{hi.x, lo.y, lo.z}, glm::vec3{hi.x, lo.y, hi.z},
               glm::vec3{hi.x, hi.y, lo.z}, glm::vec3{hi.x, hi.y, hi.z}};
}

void HelperFunctions::GetCornersInWorldSpace(const engine::mesh::Mesh& mesh, const Transform& trans,
                                             std::array<glm::vec3, 8>& positions) {
  GetCornersInWorldSpace(mesh.bounds(), positions);
  // The corners are transformed one by one, so a rotated mesh yields its turned box and not a
  // larger axis-aligned one.
  for (glm::vec3& p : positions) p = trans.TransformPoint(p);
}

bool HelperFunctions::IsObjectFullyInBounds(const engine::mesh::Bounds& boundsInWorldSpace,
                                            std::span<const glm::vec3> objectCornersInWorldSpace) {
  // Testing corners is enough because a box is convex: whatever lies between points inside it is
  // inside too. An empty corner list gives true.
  return std::all_of(objectCornersInWorldSpace.begin(), objectCornersInWorldSpace.end(),
                     [&](const glm::vec3& p) { return boundsInWorldSpace.Contains(p); });
}

bool HelperFunctions::IsObjectFullyInBounds(const engine::mesh::Mesh& mesh, const Transform& trans,
                                            std::span<const glm::vec3> objectCornersInWorldSpace) {
  engine::mesh::Bounds local = mesh.bounds();
  // The farthest reach of the bounds from the local origin sets the scale of the rounding error.
  // Centred bounds with extents of 50 are widened by 0.0005, so a corner flush with a face is not
  // lost to the inverse transform.
  glm::vec3 size = glm::abs(local.center) + local.extents;
  float tolerance = 1e-5f * std::max({1.0f, size.x, size.y, size.z});
  local.extents += glm::vec3(tolerance);
  // Moving the corners into the mesh's own space keeps the test axis-aligned even when the mesh is
  // rotated.
  return std::all_of(objectCornersInWorldSpace.begin(), objectCornersInWorldSpace.end(),
                     [&](const glm::vec3& p) { return local.Contains(trans.InverseTransformPoint(p)); });
}

// --- Screen and UI space ---

bool HelperFunctions::IsScreenPositionInRectangleBounds(const glm::vec2& screenPos,
                                                        engine::ui::RectTransform& rectTransform) {
  return engine::ui::RectTransform::RectangleContainsScreenPoint(rectTransform, screenPos, nullptr);
}

glm::vec2 HelperFunctions::WorldToCanvasSpace(const glm::vec3& worldPosition, engine::ui::Canvas& canvas) {
  engine::ui::RectTransform* canvasRect = canvas.rectTransform();
  engine::render::Camera* mainCamera = engine::render::Camera::Main(canvas.world());
  glm::vec2 local(0.0f);
  bool converted = false;
  if (canvasRect && mainCamera) {
    // The main camera projects the world point to the screen, then the canvas's event camera maps
    // that screen point onto the canvas; the two cameras may differ.
    glm::vec3 screen = mainCamera->WorldToScreenPoint(worldPosition);
    converted = engine::ui::RectTransform::ScreenPointToLocalPointInRectangle(*canvasRect, glm::vec2(screen),
                                                                              canvas.eventCamera(), local);
  }
  if (!converted) {
    Log::Warning(
        "HelperFunctions: WorldToCanvasSpace: failed to convert worldPosition to canvas space. "
        "worldPosition: " +
        Vec3Text(worldPosition));
    // Drops anything the failed conversion may have written. The result is then the canvas's own
    // origin in world space, not the world's zero point.
    local = glm::vec2(0.0f);
  }
  if (canvasRect) canvasRect->ForceUpdateRectTransforms();
  return glm::vec2(canvas.transform().TransformPoint(glm::vec3(local, 0.0f)));
}

glm::vec3 HelperFunctions::TouchPosition(engine::ui::Canvas* _Canvas, int touchID) {
  if (!_Canvas) {
    Log::Warning("HelperFunctions: TouchPosition: no canvas");
    return glm::vec3(0.0f);
  }
  glm::vec2 screen = engine::input::Input::GetTouch(touchID).position;
  switch (_Canvas->renderMode) {
    case engine::ui::RenderMode::ScreenSpaceOverlay:
      // Returned as raw screen coordinates with z 0, whereas the camera mode below returns a point
      // in the world.
      return {screen, 0.0f};
    case engine::ui::RenderMode::ScreenSpaceCamera: {
      glm::vec3 world(0.0f);
      engine::ui::RectTransform* rect = _Canvas->rectTransform();
      if (!rect || !engine::ui::RectTransform::ScreenPointToWorldPointInRectangle(*rect, screen, _Canvas->eventCamera(),
                                                                                  world)) {
        return glm::vec3(0.0f);
      }
      return world;
    }
    // Touches aren't converted for this mode; it gives the same zero vector as a failed
    // conversion, so callers can't tell the two apart.
    case engine::ui::RenderMode::WorldSpace:
      break;
  }
  return glm::vec3(0.0f);
}

glm::vec2 HelperFunctions::GetMouseDelta(const glm::vec2& mousePos, bool isHoldingMouse,
                                         std::optional<glm::vec2>& lastMousePos) {
  if (!isHoldingMouse) {
    // Forgetting the position on release makes the next press start from a zero delta instead of
    // jumping by the distance moved in between. This needs a call while the button is up as well.
    lastMousePos.reset();
    return glm::vec2(0.0f);
  }
  // The first call of a drag has no earlier position and gives zero; moving from (10,10) to (13,9)
  // then gives (3,-1).
  glm::vec2 delta = lastMousePos ? mousePos - *lastMousePos : glm::vec2(0.0f);
  lastMousePos = mousePos;
  return delta;
}

// --- Text formatting ---

std::string HelperFunctions::FormatLongNumber(int64_t number) {
  // The sign is handled apart because GroupThousands takes digits only.
  uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  return (number < 0 ? "-" : "") + GroupThousands(std::to_string(magnitude), numberCulture().groupSeparator);
}

std::string HelperFunctions::FormatIdleGameGold(double number, bool noExtraZeroes) {
  const NumberCulture& culture = numberCulture();
  if (!std::isfinite(number)) return NonFinite(number);
  double magnitude = std::abs(number);
  // The first key not above the magnitude is taken, so the table has to run from the largest key
  // to the smallest.
  for (const Abbrevation& abbrevation : s_abbrevations) {
    double key = static_cast<double>(abbrevation.key);
    if (key > magnitude) continue;
    // The abbreviation is chosen by size; the sign stays on the whole part and the digit is a magnitude.
    double remainder = std::fmod(number, key);
    // Taking off the remainder first leaves an exact multiple of the key. For a key of 1000, 1250
    // splits into 1 and 250; 250 / 100 = 2.5 rounds to the even 2, so the number shows as 1.2. For
    // -1250 the whole part is -1 and carries the sign.
    double whole = (number - remainder) / key;
    double digit = RoundHalfToEven(std::abs(remainder) / static_cast<double>(abbrevation.key / 10));
    if (digit >= 10.0) digit = 9.0;  // 1.99 is shown as 1.9, never as 1.10
    std::string text = FormatShortest(whole, culture);
    if (digit != 0.0) text += culture.decimalSeparator + std::to_string(static_cast<int>(digit));
    return text + std::string(abbrevation.value);
  }
  // Reached by numbers below the smallest key: 5 shows as "5" or, with the extra zeros, as "5.00".
  return noExtraZeroes ? FormatShortest(number, culture)
                       : FormatFixed(number, 2, 0, false, culture, kCustomPatternDigits);
}

std::string HelperFunctions::FormatDouble(double myNumber) {
  const NumberCulture& culture = numberCulture();
  std::string text = FormatFixed(myNumber, 2, 0, false, culture, kCustomPatternDigits);
  // Only a fraction of exactly two zeros is cut, so 2.5 stays "2.50". The suffix is built with the
  // current separator, which may be longer than one byte.
  std::string zeroes = culture.decimalSeparator + "00";
  // The rounded whole number: 2.999 shows as "3" (it rounds to 3.00), not as the truncated "2".
  if (text.size() > zeroes.size() && text.compare(text.size() - zeroes.size(), zeroes.size(), zeroes) == 0) {
    text.resize(text.size() - zeroes.size());
  }
  return text;
}

std::string HelperFunctions::FormatFloatPercentage(float percentage) {
  if (!std::isfinite(percentage)) return NonFinite(percentage);
  // Shift 2 multiplies by 100 within the digits, and the exact half is rounded away from zero:
  // 0.125 gives "13 %". The separators are fixed, whatever the current culture.
  return FormatFixed(percentage, 0, 2, true, InvariantCulture(), 0) + " %";
}

std::string HelperFunctions::FormatTime(int64_t timeMS, TimeFormat format) {
  TimeSpan span = TimeSpan::FromMilliseconds(timeMS);
  switch (format) {
    case TimeFormat::HoursMinutesSeconds:
      return TwoDigits(span.hours()) + ":" + TwoDigits(span.minutes()) + ":" + TwoDigits(span.seconds());
    case TimeFormat::MinutesSeconds:
      return TwoDigits(span.minutes()) + ":" + TwoDigits(span.seconds());
    case TimeFormat::Seconds:
      return TwoDigits(span.seconds());
  }
  return "";
}

// Each longer format puts its own unit in front of the next shorter one, so a change to the
// seconds text reaches all of them.
std::string HelperFunctions::FormatTimeSpanDDHHMMSS(const TimeSpan& timeSpan) {
  return TwoDigits(timeSpan.days()) + ":" + FormatTimeSpanHHMMSS(timeSpan);
}

std::string HelperFunctions::FormatTimeSpanHHMMSS(const TimeSpan& timeSpan) {
  return TwoDigits(timeSpan.hours()) + ":" + FormatTimeSpanMMSS(timeSpan);
}

std::string HelperFunctions::FormatTimeSpanMMSS(const TimeSpan& timeSpan) {
  return TwoDigits(timeSpan.minutes()) + ":" + FormatTimeSpanSS(timeSpan);
}

std::string HelperFunctions::FormatTimeSpanSS(const TimeSpan& timeSpan) { return TwoDigits(timeSpan.seconds()); }

std::string HelperFunctions::FormatTimeSpanAuto(const TimeSpan& timeSpan) {
  // The largest unit above zero chooses the format, and smaller units are then shown even when
  // zero: 1 hour and 5 seconds gives "01:00:05", 45 seconds gives "45", and an empty span gives
  // "00".
  if (timeSpan.days() > 0) return FormatTimeSpanDDHHMMSS(timeSpan);
  if (timeSpan.hours() > 0) return FormatTimeSpanHHMMSS(timeSpan);
  if (timeSpan.minutes() <= 0) return FormatTimeSpanSS(timeSpan);
  return FormatTimeSpanMMSS(timeSpan);
}

std::string HelperFunctions::RemoveWhiteSpace(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size();) {
    size_t size = 1;
    if (IsWhiteSpaceAt(input, i, size)) {
      i += size;
    } else {
      // Other characters are copied one byte at a time. This can't split a multi-byte character,
      // since its continuation bytes never match a white space start.
      out += input[i];
      ++i;
    }
  }
  return out;
}

// --- Textures ---

Texture2D HelperFunctions::ToTexture2D(const RenderTextureSource& rTex) {
  if (!ValidTextureSize(rTex.width, rTex.height)) {
    Log::Error("HelperFunctions: ToTexture2D: render texture size " + std::to_string(rTex.width) + "x" +
               std::to_string(rTex.height) + " is not usable");
    return {};
  }
  if (!rTex.readPixels) {
    Log::Error("HelperFunctions: ToTexture2D: the render texture cannot be read");
    return {};
  }
  std::vector<uint8_t> rgba;
  // Widened to size_t before multiplying, so the product isn't computed in int.
  size_t expected = static_cast<size_t>(rTex.width) * static_cast<size_t>(rTex.height) * 4;
  // The size is checked even when the read reports success, so a texture returned from here always
  // has four bytes for each pixel.
  if (!rTex.readPixels(rgba) || rgba.size() != expected) {
    Log::Error("HelperFunctions: ToTexture2D: reading the render texture failed (" + std::to_string(rgba.size()) +
               " of " + std::to_string(expected) + " bytes)");
    return {};
  }
  return {rTex.width, rTex.height, std::move(rgba)};
}

std::vector<uint8_t> HelperFunctions::GetBytesFromRenderTexture(const RenderTextureSource& renderTexture) {
  Texture2D texture = ToTexture2D(renderTexture);
  return ColorSerialization::ToSerializable(texture.GetPixels32());
}

Texture2D HelperFunctions::CreateTextureFromBytes(std::span<const uint8_t> bytes, int width, int height) {
  if (!ValidTextureSize(width, height)) {
    Log::Error("HelperFunctions: CreateTextureFromBytes: size " + std::to_string(width) + "x" + std::to_string(height) +
               " is not usable");
    return {};
  }
  Texture2D texture{width, height, {}};
  size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // Zeroing first defines the pixels that short input doesn't reach: 10 bytes for a 2x2 texture
  // fill two and a half pixels, and the other 6 bytes stay 0. Bytes beyond the expected size are
  // dropped.
  texture.rgba.assign(expected, 0);
  if (bytes.size() != expected) {
    Log::Warning("HelperFunctions: CreateTextureFromBytes: " + std::to_string(bytes.size()) + " bytes for a " +
                 std::to_string(width) + "x" + std::to_string(height) + " texture that needs " +
                 std::to_string(expected));
  }
  std::copy_n(bytes.begin(), std::min(bytes.size(), expected), texture.rgba.begin());
  return texture;
}

}  // namespace game::core
