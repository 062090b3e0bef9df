#include "sampledata/UnitSheets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "foundation/io/FileStream.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "units/Unit.h"

namespace sampledata {

const char* const kPurpleToAllFile = "data\\cmn\\cmn_data_PurpleToAll18.cdb";

namespace {

constexpr float kPi = 3.14159265358979f;

// The civilization whose unit types the generic sheets are drawn for (its units take the set).
constexpr int kGenericCivilization = 9;
// The civilization of the Ulvo and Pemra sets of fixed colours, whose climbers have pictures of
// their own.
constexpr int kFixedColourCivilization = 6;

// Cell frame of the normal resolution; the anchor puts the unit's point in its middle.
constexpr int kFrameWidth = 204;
constexpr int kFrameHeight = 158;
// Pixels per figure unit (an infantryman is 36 units tall) at the normal resolution.
constexpr float kPixelsPerUnit = 0.75f;
// Subsamples per pixel along each axis.
constexpr int kSuper = 3;
// The camera looks down at the figures by this angle.
constexpr float kViewDown = 0.5f;

// Colours by index; 0 is transparent.
enum Ink : uint8_t {
  kClear, kCloth, kClothDark, kClothLight, kSkin, kSteel, kArmour, kWood, kHorse, kHorseDark,
  kLeather, kFlash, kSmoke, kGold, kString, kInkCount
};
constexpr uint32_t kInks[kInkCount] = {
    0,
    kUnitPurple,
    kUnitPurpleDark,
    kUnitPurpleLight,
    MakeColorValue(226, 182, 140),
    MakeColorValue(200, 204, 212),
    MakeColorValue(44, 42, 48),
    MakeColorValue(112, 72, 40),
    MakeColorValue(124, 78, 42),
    MakeColorValue(52, 34, 24),
    MakeColorValue(176, 140, 80),
    MakeColorValue(255, 226, 90),
    MakeColorValue(170, 170, 164),
    MakeColorValue(232, 188, 64),
    MakeColorValue(232, 228, 216),
};

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 Lerp(V3 a, V3 b, float t) { return a + (b + a * -1.0f) * t; }

// Shapes of a figure in its own space: x to its right, y up, z ahead; feet on y = 0.
struct Shape {
  enum Kind { Capsule, Disc, Quad } kind;
  std::array<V3, 4> p;
  float radius;
  Ink ink;
};

enum class Action { Stand, Walk, Run, March, Strike, Shoot, Die, Fall, Climb };

struct Pose {
  Action action = Action::Stand;
  float t = 0;  // phase of a cycle or progress of a one-off, 0..1
};

class CFigure {
 public:
  void Capsule(V3 a, V3 b, float r, Ink ink) { m_shapes.push_back({Shape::Capsule, {a, b}, r, ink}); }
  void Disc(V3 c, float r, Ink ink) { m_shapes.push_back({Shape::Disc, {c}, r, ink}); }
  void Quad(V3 a, V3 b, V3 c, V3 d, Ink ink) {
    m_shapes.push_back({Shape::Quad, {a, b, c, d}, 0.0f, ink});
  }
  std::vector<Shape>& Shapes() { return m_shapes; }

 private:
  std::vector<Shape> m_shapes;
};

float Swing(const Pose& pose) {
  switch (pose.action) {
    case Action::Walk: return 0.45f;
    case Action::Run: return 0.75f;
    case Action::March: return 0.3f;
    case Action::Climb: return 0.5f;
    default: return 0.0f;
  }
}

// A person from the hips up at `hip` (legs drawn by the caller); hands returned for weapons.
struct Body {
  V3 rightHand, leftHand, back;
};

Body Person(CFigure& f, V3 hip, const Pose& pose, UnitPart part, bool mounted) {
  const float cycle = std::sin(2 * kPi * pose.t) * Swing(pose);
  const V3 neck = hip + V3{0, 11.5f, pose.action == Action::Run ? 1.5f : 0.0f};
  const V3 rs = neck + V3{4.4f, -1.0f, 0}, ls = neck + V3{-4.4f, -1.0f, 0};
  f.Capsule(hip, neck, 4.2f, kCloth);
  if (part == UnitPart::HeavyInfantry || part == UnitPart::General || part == UnitPart::Cavalry)
    f.Capsule(hip + V3{0, 3.0f, 0.9f}, neck + V3{0, -1.5f, 0.9f}, 3.6f, kArmour);
  const V3 head = neck + V3{0, 3.6f, 0.3f};
  f.Disc(head, 3.3f, kSkin);
  // Helmets for the armoured, wide straw hats for the others.
  if (part == UnitPart::Rifleman || part == UnitPart::Archer || part == UnitPart::LightInfantry) {
    f.Capsule(head + V3{-5.0f, 2.2f, 0}, head + V3{5.0f, 2.2f, 0}, 1.0f, kLeather);
    f.Capsule(head + V3{0, 2.2f, -5.0f}, head + V3{0, 2.2f, 5.0f}, 1.0f, kLeather);
    f.Disc(head + V3{0, 3.0f, 0}, 2.2f, kLeather);
  } else {
    // A helmet over the top and back of the head; the face shows under its brim.
    f.Capsule(head + V3{0, 2.2f, -0.8f}, head + V3{0, 2.8f, -0.8f}, 3.0f, kArmour);
    f.Capsule(head + V3{-3.6f, 1.2f, 0}, head + V3{3.6f, 1.2f, 0}, 0.8f, kArmour);
    if (part == UnitPart::General) {
      f.Capsule(head + V3{-3.0f, 5.5f, 1.2f}, head + V3{0, 3.8f, 1.2f}, 0.7f, kGold);
      f.Capsule(head + V3{3.0f, 5.5f, 1.2f}, head + V3{0, 3.8f, 1.2f}, 0.7f, kGold);
    }
  }
  // Arms swing against the legs; climbers reach up in turn.
  V3 rh = rs + V3{1.0f, -8.5f, 1.0f + 5.0f * -cycle};
  V3 lh = ls + V3{-1.0f, -8.5f, 1.0f + 5.0f * cycle};
  if (pose.action == Action::Climb) {
    rh = rs + V3{0, 6.0f + 3.0f * cycle, 2.0f};
    lh = ls + V3{0, 6.0f - 3.0f * cycle, 2.0f};
  }
  if (mounted) {
    rh = rs + V3{1.0f, -6.0f, 4.0f};
    lh = ls + V3{-1.0f, -6.0f, 5.0f};
  }
  Body b{rh, lh, neck + V3{0, -4.0f, -4.2f}};
  // The weapons: where the hands go and what they hold.
  const float t = pose.t;
  switch (part) {
    case UnitPart::HeavyInfantry:
    case UnitPart::Cavalry: {
      // A long spear: upright at rest, levelled and thrust when striking.
      float lower = pose.action == Action::Walk || pose.action == Action::March ? 0.35f : 0.0f;
      float thrust = 0.0f;
      if (pose.action == Action::Strike) {
        lower = std::min(1.0f, t / 0.35f) * (kPi / 2 - 0.1f);
        thrust = t < 0.35f ? 0.0f : std::sin((t - 0.35f) / 0.65f * kPi) * 7.0f;
        b.rightHand = rs + V3{0.5f, -3.0f, 3.0f + thrust};
        b.leftHand = ls + V3{3.0f, -3.0f, 8.0f + thrust};
      }
      if (mounted && pose.action != Action::Strike) lower = 0.25f;
      const V3 dir{0, std::cos(lower), std::sin(lower)};
      const V3 grip = b.rightHand;
      f.Capsule(grip + dir * -12.0f, grip + dir * 34.0f, 0.6f, kWood);
      f.Capsule(grip + dir * 34.0f, grip + dir * 39.0f, 0.9f, kSteel);
      break;
    }
    case UnitPart::LightInfantry:
    case UnitPart::General: {
      // A sword: held low ahead at rest, raised overhead and cut down when striking.
      V3 tipDir{0, -0.4f, 1.0f};
      if (pose.action == Action::Strike) {
        const float a = t < 0.4f ? t / 0.4f : 1.0f - (t - 0.4f) / 0.6f;
        b.rightHand = Lerp(rs + V3{1.0f, -4.0f, 7.0f}, rs + V3{-1.0f, 9.0f, 1.0f}, a);
        tipDir = Lerp(V3{0, -0.3f, 1.0f}, V3{0, 1.0f, -0.6f}, a);
      }
      const float len = std::sqrt(tipDir.y * tipDir.y + tipDir.z * tipDir.z);
      f.Capsule(b.rightHand, b.rightHand + tipDir * (13.0f / len), 0.7f, kSteel);
      break;
    }
    case UnitPart::Archer: {
      // Bow in the left hand; the right hand draws the string to the cheek and lets go.
      float draw = 0.0f;
      V3 bowHand = ls + V3{-0.5f, -7.0f, 3.0f};
      if (pose.action == Action::Shoot) {
        bowHand = ls + V3{3.5f, 0.5f, 9.0f};
        draw = t < 0.6f ? t / 0.6f : (t < 0.7f ? 0.0f : 0.0f);
        b.rightHand = t < 0.7f ? Lerp(bowHand + V3{0, 0, -1.0f}, rs + V3{-2.5f, 2.0f, 1.0f}, draw)
                               : rs + V3{-1.0f, 1.0f, -2.0f};
      }
      b.leftHand = bowHand;
      const bool raised = pose.action == Action::Shoot;
      V3 prev{};
      for (int k = 0; k <= 6; ++k) {
        const float phi = (k / 6.0f - 0.5f) * 2.2f;
        const V3 along = raised ? V3{0, std::sin(phi) * 11.0f, -(1 - std::cos(phi)) * 4.0f}
                                : V3{0, std::sin(phi) * 11.0f, (1 - std::cos(phi)) * 3.0f};
        const V3 p = bowHand + along;
        if (k > 0) f.Capsule(prev, p, 0.7f, kWood);
        prev = p;
      }
      const V3 top = bowHand + (raised ? V3{0, 10.0f, -2.6f} : V3{0, 10.0f, 2.0f});
      const V3 bottom = bowHand + (raised ? V3{0, -10.0f, -2.6f} : V3{0, -10.0f, 2.0f});
      const V3 nock = raised && t < 0.6f ? b.rightHand : Lerp(top, bottom, 0.5f);
      f.Capsule(top, nock, 0.25f, kString);
      f.Capsule(nock, bottom, 0.25f, kString);
      if (raised && t < 0.6f) f.Capsule(nock, bowHand + V3{0, 0, 4.0f}, 0.35f, kWood);  // arrow
      f.Capsule(b.back + V3{2.0f, -4.0f, 0}, b.back + V3{1.0f, 5.0f, -0.5f}, 1.4f, kLeather);
      break;
    }
    case UnitPart::Rifleman: {
      // A musket: at the side at rest, levelled at the shoulder to fire (a flash, then smoke),
      // then upright again to load.
      const bool aim = pose.action == Action::Shoot && t < 0.55f;
      if (aim) {
        const V3 stock = rs + V3{-2.0f, -0.5f, 1.0f};
        b.rightHand = stock + V3{0.5f, -1.5f, 2.0f};
        b.leftHand = stock + V3{2.0f, -1.0f, 9.0f};
        const V3 muzzle = stock + V3{0, 0.5f, 19.0f};
        f.Capsule(stock, stock + V3{0, 0.3f, 12.0f}, 1.0f, kWood);
        f.Capsule(stock + V3{0, 0.3f, 12.0f}, muzzle, 0.6f, kArmour);
        if (t >= 0.25f && t < 0.35f) f.Disc(muzzle + V3{0, 0, 2.0f}, 2.6f, kFlash);
        if (t >= 0.35f) f.Disc(muzzle + V3{0, 1.0f, 3.0f + (t - 0.35f) * 10.0f}, 3.5f, kSmoke);
      } else {
        const V3 butt = b.rightHand + V3{0, -5.0f, 0.5f};
        f.Capsule(butt, butt + V3{0, 11.0f, 0.5f}, 1.0f, kWood);
        f.Capsule(butt + V3{0, 11.0f, 0.5f}, butt + V3{0, 21.0f, 0.8f}, 0.6f, kArmour);
        if (pose.action == Action::Shoot) b.leftHand = butt + V3{-1.0f, 18.0f + 2.0f * t, 0.5f};
      }
      break;
    }
  }
  f.Capsule(rs, b.rightHand, 1.3f, kCloth);
  f.Capsule(ls, b.leftHand, 1.3f, kCloth);
  f.Disc(b.rightHand, 1.2f, kSkin);
  f.Disc(b.leftHand, 1.2f, kSkin);
  // A banner on the back: a small one for the foot and the riders, a tall one for the general.
  if (part != UnitPart::Archer && part != UnitPart::Rifleman) {
    const float tall = part == UnitPart::General ? 16.0f : 11.0f;
    const V3 foot = b.back + V3{0, -3.0f, 0};
    const V3 top = foot + V3{0, tall + 8.0f, -0.5f};
    f.Capsule(foot, top, 0.45f, kWood);
    const float w = part == UnitPart::General ? 7.0f : 4.5f;
    f.Quad(top + V3{0.4f, 0, 0}, top + V3{w, 0, 0}, top + V3{w, -tall + 1.0f, 0},
           top + V3{0.4f, -tall + 1.0f, 0}, kClothLight);
  }
  return b;
}

void Legs(CFigure& f, V3 hip, const Pose& pose) {
  const float cycle = std::sin(2 * kPi * pose.t) * Swing(pose);
  for (int side : {-1, 1}) {
    const float a = cycle * static_cast<float>(side);
    const V3 top = hip + V3{2.3f * side, 0, 0};
    // The leg swinging forward is lifted, the one pushing back stays on the ground.
    const float lift = std::max(0.0f, std::cos(2 * kPi * pose.t) * static_cast<float>(side)) *
                       (pose.action == Action::Run ? 4.0f : 2.5f) * (Swing(pose) > 0 ? 1.0f : 0.0f);
    const V3 foot = top + V3{0.3f * side, -16.0f * std::cos(a) + lift, 16.0f * std::sin(a)};
    f.Capsule(top, foot, 1.8f, kClothDark);
    f.Capsule(foot, foot + V3{0, 0, 2.0f}, 1.0f, kArmour);
  }
}

void Horse(CFigure& f, const Pose& pose) {
  const float gait = pose.action == Action::Run ? 0.7f
                     : pose.action == Action::Walk || pose.action == Action::March ? 0.35f
                                                                                    : 0.0f;
  const float bob = gait > 0 ? std::abs(std::sin(2 * kPi * pose.t)) * gait * 2.0f : 0.0f;
  const V3 lift{0, bob, 0};
  f.Capsule(V3{0, 16, -8} + lift, V3{0, 16, 8} + lift, 5.2f, kHorse);
  f.Capsule(V3{0, 18, 8} + lift, V3{0, 26, 13} + lift, 2.6f, kHorse);
  f.Capsule(V3{0, 27, 13} + lift, V3{0, 24, 18} + lift, 2.1f, kHorse);
  f.Capsule(V3{0, 27.5f, 12} + lift, V3{0, 20, 8} + lift, 1.0f, kHorseDark);  // mane
  f.Capsule(V3{0, 18, -10} + lift, V3{0, 9, -13} + lift, 1.3f, kHorseDark);   // tail
  // The caparison in the rider's colour.
  f.Capsule(V3{0, 17.5f, -3} + lift, V3{0, 17.5f, 3} + lift, 5.6f, kCloth);
  // Legs in a trot: diagonal pairs together.
  const float phases[4] = {0.0f, 0.5f, 0.5f, 0.0f};
  const V3 hips[4] = {{-2.6f, 13, 7}, {2.6f, 13, 7}, {-2.6f, 13, -7}, {2.6f, 13, -7}};
  for (int k = 0; k < 4; ++k) {
    const float a = std::sin(2 * kPi * (pose.t + phases[k])) * gait;
    const float raise = std::max(0.0f, std::cos(2 * kPi * (pose.t + phases[k]))) * gait * 5.0f;
    const V3 top = hips[k] + lift;
    const V3 hoof = top + V3{0, -13.0f * std::cos(a) - bob + raise, 13.0f * std::sin(a)};
    f.Capsule(top, hoof, 1.3f, kHorse);
    f.Disc(hoof, 1.3f, kHorseDark);
  }
}

void BuildFigure(CFigure& f, UnitPart part, const Pose& pose) {
  if (part == UnitPart::Cavalry || part == UnitPart::General) {
    Horse(f, pose);
    const float bob = pose.action == Action::Run ? 1.0f : 0.0f;
    const V3 hip{0, 22.0f + bob, -1.0f};
    for (int side : {-1, 1})
      f.Capsule(hip + V3{2.5f * side, 0, 0}, hip + V3{5.8f * side, -7.0f, 2.0f}, 1.7f, kClothDark);
    Pose upper = pose;
    if (upper.action != Action::Strike) upper.action = Action::Stand;
    Person(f, hip, upper, part, true);
    return;
  }
  const float bob = pose.action == Action::Run ? std::abs(std::sin(2 * kPi * pose.t)) * 1.5f : 0.0f;
  const V3 hip{0, 16.0f + bob, 0};
  Legs(f, hip, pose);
  Pose upper = pose;
  if (part == UnitPart::Archer || part == UnitPart::Rifleman) {
    if (pose.action == Action::Strike) upper.action = Action::Shoot;
  } else if (pose.action == Action::Shoot) {
    upper.action = Action::Strike;
  }
  Person(f, hip, upper, part, false);
}

// Falls to the ground (backwards on foot, over to the side with a horse).
V3 Topple(V3 p, float angle, bool sideways) {
  const float c = std::cos(angle), s = std::sin(angle);
  if (sideways) return {p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
  return {p.x, p.y * c + p.z * s, -p.y * s + p.z * c};
}

// What frame f of a sheet shows: the first range of the sheet's unit types that holds it.
Pose PoseOfFrame(const std::vector<int>& types, int civilization, int frame, bool ranged) {
  static const std::pair<int, Action> order[] = {
      {UNIT_ANIM_DIE, Action::Die},          {UNIT_ANIM_FALL, Action::Fall},
      {UNIT_ANIM_WALK, Action::Walk},        {UNIT_ANIM_RUN, Action::Run},
      {UNIT_ANIM_MARCH, Action::March},      {UNIT_ANIM_MOVE_A, Action::Walk},
      {UNIT_ANIM_MOVE_B, Action::Walk},      {UNIT_ANIM_ATTACK_FRONT, Action::Strike},
      {UNIT_ANIM_ATTACK_SIDE, Action::Strike}, {UNIT_ANIM_ATTACK_SHOOT, Action::Strike},
      {UNIT_ANIM_CLIMB, Action::Climb},
  };
  for (int type : types) {
    int8_t ranges[UNIT_ANIM_RANGE_VALUES] = {};
    if (!CUnit::GetAnimationRangesOf(type, civilization, ranges, nullptr, nullptr)) continue;
    for (const auto& [anim, action] : order) {
      const int lo = std::min(ranges[anim * 2], ranges[anim * 2 + 1]);
      const int hi = std::max(ranges[anim * 2], ranges[anim * 2 + 1]);
      if (hi <= 0 || frame < lo || frame > hi) continue;
      Pose pose;
      pose.action = action == Action::Strike && ranged ? Action::Shoot : action;
      const bool cycle = action == Action::Walk || action == Action::Run ||
                         action == Action::March || action == Action::Climb;
      pose.t = cycle ? static_cast<float>(frame - lo) / static_cast<float>(hi - lo + 1)
                     : static_cast<float>(frame - lo) / static_cast<float>(std::max(1, hi - lo));
      return pose;
    }
  }
  return Pose{};
}

int ColumnsOf(const std::vector<int>& types, int civilization) {
  int last = 0;
  for (int type : types) {
    int8_t ranges[UNIT_ANIM_RANGE_VALUES] = {};
    if (!CUnit::GetAnimationRangesOf(type, civilization, ranges, nullptr, nullptr)) continue;
    for (int8_t v : ranges) last = std::max(last, static_cast<int>(v));
  }
  return last + 1;
}

std::vector<int> TypesOf(UnitPart part) {
  switch (part) {
    case UnitPart::HeavyInfantry: return {3, 5};
    case UnitPart::LightInfantry: return {4};
    case UnitPart::Rifleman: return {9};
    case UnitPart::Archer: return {6};
    case UnitPart::Cavalry: return {2, 7};
    case UnitPart::General: return {0, 1};
  }
  return {};
}

// One cell drawn: RGBA rows of its opaque part and where that part lies in the frame.
struct Cell {
  CRect2i content;
  std::vector<uint8_t> rgba;
};

// Projects and fills the figure's shapes, far ones first, into a frame-sized grid of ink
// indices at kSuper subsamples per pixel, then reduces them to pixels: the most common ink, the
// share of covered subsamples as alpha.
class CCellPainter {
 public:
  CCellPainter(int width, int height, float scale)
      : m_w(width), m_h(height), m_scale(scale),
        m_ink(static_cast<size_t>(width * kSuper) * static_cast<size_t>(height * kSuper), 0) {}

  Cell Paint(std::vector<Shape>& shapes, float heading, float topple, bool sideways) {
    const float c = std::cos(heading), s = std::sin(heading);
    struct Flat {
      Shape::Kind kind;
      float x[4], y[4], r, depth;
      Ink ink;
    };
    std::vector<Flat> flat;
    for (const Shape& sh : shapes) {
      Flat fl{sh.kind, {}, {}, sh.radius * m_scale * kSuper, 0.0f, sh.ink};
      const int n = sh.kind == Shape::Quad ? 4 : sh.kind == Shape::Capsule ? 2 : 1;
      for (int i = 0; i < n; ++i) {
        const V3 p = Topple(sh.p[static_cast<size_t>(i)], topple, sideways);
        const float sx = p.x * c + p.z * s;
        const float depth = -p.x * s + p.z * c;
        const float sy = p.y * std::cos(kViewDown) + depth * std::sin(kViewDown);
        fl.x[i] = (m_w * 0.5f + sx * m_scale) * kSuper;
        fl.y[i] = (m_h * 0.5f - sy * m_scale) * kSuper;
        fl.depth += depth / static_cast<float>(n);
      }
      flat.push_back(fl);
    }
    std::stable_sort(flat.begin(), flat.end(),
                     [](const Flat& a, const Flat& b) { return a.depth > b.depth + 0.01f; });
    const int W = m_w * kSuper, H = m_h * kSuper;
    int x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (const Flat& fl : flat) {
      const int n = fl.kind == Shape::Quad ? 4 : fl.kind == Shape::Capsule ? 2 : 1;
      float lx = fl.x[0], hx = fl.x[0], ly = fl.y[0], hy = fl.y[0];
      for (int i = 1; i < n; ++i) {
        lx = std::min(lx, fl.x[i]);
        hx = std::max(hx, fl.x[i]);
        ly = std::min(ly, fl.y[i]);
        hy = std::max(hy, fl.y[i]);
      }
      const int bx0 = std::max(0, static_cast<int>(std::floor(lx - fl.r)));
      const int by0 = std::max(0, static_cast<int>(std::floor(ly - fl.r)));
      const int bx1 = std::min(W, static_cast<int>(std::ceil(hx + fl.r)) + 1);
      const int by1 = std::min(H, static_cast<int>(std::ceil(hy + fl.r)) + 1);
      for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          if (!Inside(fl.kind, fl.x, fl.y, fl.r, px, py)) continue;
          m_ink[static_cast<size_t>(y) * W + x] = fl.ink;
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1);
          y1 = std::max(y1, y + 1);
        }
    }
    Cell cell;
    if (x1 <= x0) {
      cell.content = CRect2i(m_w / 2, m_h / 2, m_w / 2 + 1, m_h / 2 + 1);
      cell.rgba.assign(4, 0);
      return cell;
    }
    const int px0 = x0 / kSuper, py0 = y0 / kSuper;
    const int px1 = (x1 + kSuper - 1) / kSuper, py1 = (y1 + kSuper - 1) / kSuper;
    cell.content = CRect2i(px0, py0, px1, py1);
    cell.rgba.assign(static_cast<size_t>(px1 - px0) * static_cast<size_t>(py1 - py0) * 4, 0);
    for (int py = py0; py < py1; ++py)
      for (int px = px0; px < px1; ++px) {
        int count[kInkCount] = {};
        for (int sy = 0; sy < kSuper; ++sy)
          for (int sx = 0; sx < kSuper; ++sx) {
            uint8_t& ink = m_ink[static_cast<size_t>(py * kSuper + sy) * W + px * kSuper + sx];
            ++count[ink];
            ink = kClear;
          }
        int best = 0, covered = 0;
        for (int k = 1; k < kInkCount; ++k) {
          covered += count[k];
          if (count[k] > 0 && (best == 0 || count[k] > count[best])) best = k;
        }
        if (covered == 0) continue;
        uint8_t* out = &cell.rgba[(static_cast<size_t>(py - py0) * (px1 - px0) + (px - px0)) * 4];
        const uint32_t colour = kInks[best];
        out[0] = static_cast<uint8_t>(ColorBlue(colour));
        out[1] = static_cast<uint8_t>(ColorGreen(colour));
        out[2] = static_cast<uint8_t>(ColorRed(colour));
        out[3] = static_cast<uint8_t>(covered * 255 / (kSuper * kSuper));
      }
    return cell;
  }

 private:
  static bool Inside(Shape::Kind kind, const float* xs, const float* ys, float r, float px,
                     float py) {
    switch (kind) {
      case Shape::Disc: {
        const float dx = px - xs[0], dy = py - ys[0];
        return dx * dx + dy * dy <= r * r;
      }
      case Shape::Capsule: {
        const float vx = xs[1] - xs[0], vy = ys[1] - ys[0];
        const float len2 = vx * vx + vy * vy;
        float t = len2 > 0 ? ((px - xs[0]) * vx + (py - ys[0]) * vy) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = px - (xs[0] + t * vx), dy = py - (ys[0] + t * vy);
        return dx * dx + dy * dy <= r * r;
      }
      case Shape::Quad: {
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
          const int j = (i + 1) % 4;
          const float cross = (xs[j] - xs[i]) * (py - ys[i]) - (ys[j] - ys[i]) * (px - xs[i]);
          const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
          if (s == 0) continue;
          if (sign == 0) sign = s;
          if (s != sign) return false;
        }
        return true;
      }
    }
    return false;
  }

  int m_w, m_h;
  float m_scale;
  std::vector<uint8_t> m_ink;
};

float HeadingOfRow(int row, int rows) {
  const int directions = rows > 8 ? 16 : 8;
  return 2 * kPi * static_cast<float>(row) / static_cast<float>(directions);
}

}  // namespace

bool DrawUnitSheets(const std::vector<UnitPart>& parts, int rows, bool highDetail, int civilization,
                    std::vector<std::unique_ptr<CMyImage>>& pictures, CImageShrinkData& layout) {
  std::vector<int> types;
  for (UnitPart p : parts)
    for (int t : TypesOf(p)) types.push_back(t);
  const int cols = ColumnsOf(types, civilization);
  const int factor = highDetail ? 2 : 1;
  const int fw = kFrameWidth * factor, fh = kFrameHeight * factor;
  CCellPainter painter(fw, fh, kPixelsPerUnit * static_cast<float>(factor));
  layout.Allocate(static_cast<uint32_t>(rows), static_cast<uint32_t>(cols));
  // Cells drawn, the same picture stored once: bytes of every part -> index into `stored`.
  struct Stored {
    CRect2i content;
    std::vector<std::vector<uint8_t>> rgba;  // per part, in the union rectangle
    CRect2i packed;
  };
  std::vector<Stored> stored;
  // Ordered by length first: the vectors' own comparison makes g++ 12 at -O3 warn falsely about
  // an overlong memcmp.
  struct ShorterOrLess {
    bool operator()(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const {
      if (a.size() != b.size()) return a.size() < b.size();
      return !a.empty() && std::memcmp(a.data(), b.data(), a.size()) < 0;
    }
  };
  std::map<std::vector<uint8_t>, size_t, ShorterOrLess> seen;
  std::vector<size_t> cellOf(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      std::vector<Cell> cells;
      CRect2i u;
      for (UnitPart part : parts) {
        const bool ranged = part == UnitPart::Archer || part == UnitPart::Rifleman;
        const Pose pose = PoseOfFrame(TypesOf(part), civilization, c, ranged);
        CFigure figure;
        // The dead lie where they fell: the last frames of a fall stay down.
        float topple = 0.0f;
        if (pose.action == Action::Die || pose.action == Action::Fall)
          topple = std::min(1.0f, pose.t * 1.25f) * kPi * 0.47f;
        BuildFigure(figure, part, pose);
        const bool mounted = part == UnitPart::Cavalry || part == UnitPart::General;
        cells.push_back(painter.Paint(figure.Shapes(), HeadingOfRow(r, rows), topple, mounted));
        const CRect2i& k = cells.back().content;
        u = cells.size() == 1 ? k
                              : CRect2i(std::min(u.m_nLeft, k.m_nLeft), std::min(u.m_nTop, k.m_nTop),
                                        std::max(u.m_nRight, k.m_nRight),
                                        std::max(u.m_nBottom, k.m_nBottom));
      }
      Stored s;
      s.content = u;
      const int uw = u.m_nRight - u.m_nLeft, uh = u.m_nBottom - u.m_nTop;
      std::vector<uint8_t> key = {static_cast<uint8_t>(uw), static_cast<uint8_t>(uw >> 8),
                                  static_cast<uint8_t>(uh), static_cast<uint8_t>(uh >> 8)};
      for (const Cell& cell : cells) {
        std::vector<uint8_t> bytes(static_cast<size_t>(uw) * static_cast<size_t>(uh) * 4, 0);
        const int cw = cell.content.m_nRight - cell.content.m_nLeft;
        for (int y = cell.content.m_nTop; y < cell.content.m_nBottom; ++y)
          std::copy_n(&cell.rgba[(static_cast<size_t>(y - cell.content.m_nTop) * cw) * 4],
                      static_cast<size_t>(cw) * 4,
                      &bytes[(static_cast<size_t>(y - u.m_nTop) * uw +
                              (cell.content.m_nLeft - u.m_nLeft)) * 4]);
        key.insert(key.end(), bytes.begin(), bytes.end());
        s.rgba.push_back(std::move(bytes));
      }
      auto it = seen.find(key);
      if (it == seen.end()) {
        it = seen.emplace(std::move(key), stored.size()).first;
        stored.push_back(std::move(s));
      }
      cellOf[static_cast<size_t>(r) * cols + c] = it->second;
      const CRect2i frame(c * fw, r * fh, c * fw + fw, r * fh + fh);
      layout.m_aaCellRects[r][c] = frame;
      layout.m_aaContentRects[r][c] =
          CRect2i(frame.m_nLeft + u.m_nLeft, frame.m_nTop + u.m_nTop, frame.m_nLeft + u.m_nRight,
                  frame.m_nTop + u.m_nBottom);
    }
  // Shelves of cells, tallest first, in a picture of a fixed width.
  const int width = 1024 * factor;
  std::vector<size_t> order(stored.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto heightOf = [&](size_t i) { return stored[i].content.m_nBottom - stored[i].content.m_nTop; };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return heightOf(a) > heightOf(b); });
  int x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    Stored& s = stored[i];
    const int w = s.content.m_nRight - s.content.m_nLeft, h = heightOf(i);
    if (x + w > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    s.packed = CRect2i(x, y, x + w, y + h);
    x += w;
    shelf = std::max(shelf, h);
  }
  const int height = std::max(1, y + shelf);
  pictures.clear();
  for (size_t p = 0; p < parts.size(); ++p) {
    pictures.push_back(std::make_unique<CMyImage>());
    CMyImage& img = *pictures.back();
    if (!MakeCanvas(img, width, height, IMGFMT_BGRA32)) return false;
    for (const Stored& s : stored) {
      const int w = s.packed.m_nRight - s.packed.m_nLeft;
      for (int row = 0; row < s.packed.m_nBottom - s.packed.m_nTop; ++row)
        std::copy_n(&s.rgba[p][static_cast<size_t>(row) * w * 4], static_cast<size_t>(w) * 4,
                    img.m_pPixels + static_cast<int64_t>(img.m_nPitch) * (s.packed.m_nTop + row) +
                        s.packed.m_nLeft * 4);
    }
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      layout.m_aaPackedRects[r][c] = stored[cellOf[static_cast<size_t>(r) * cols + c]].packed;
  return true;
}

namespace {

bool WriteLayout(const std::string& path, const CImageShrinkData& layout) {
  CFileStream fs;
  if (!fs.Open(path.c_str(), "wb") || !fs.WriteInt(1) || !fs.WriteValue(layout.m_nRows) ||
      !fs.WriteValue(layout.m_nCols))
    return false;
  for (uint32_t r = 0; r < layout.m_nRows; ++r)
    for (uint32_t c = 0; c < layout.m_nCols; ++c)
      if (!layout.m_aaCellRects[r][c].Write(fs) || !layout.m_aaContentRects[r][c].Write(fs) ||
          !layout.m_aaPackedRects[r][c].Write(fs))
        return false;
  return !fs.HasError();
}

bool WritePurpleToAll(const std::string& dir, std::string* error) {
  const std::string rel = FILE_AddVariantFolder(kPurpleToAllFile);
  CFileStream fs;
  if (!OpenInDir(fs, dir, rel.c_str(), error)) return false;
  // Nation colours 0 to 18: colour 18 has no colour word, so its entry is "Purple to " with an
  // empty target name, which is the name the battle asks for.
  bool ok = fs.WriteInt(1) && fs.WriteInt(kNationColourCount);
  for (int i = 0; i < kNationColourCount && ok; ++i) {
    const uint32_t target = NationColour(i);
    // The last pair is the key colour the map's clan pictures are painted in.
    const uint32_t pairs[4][2] = {{kUnitPurple, target},
                                  {kUnitPurpleDark, ShadeColour(target, 0.6)},
                                  {kUnitPurpleLight, ShadeColour(target, 1.35)},
                                  {kMapPurpleKey, target}};
    ok = fs.WriteInt(1) && fs.WriteInt(4) && fs.WriteString("Purple") &&
         fs.WriteString(GAME_GetColourFileName(i));
    for (const auto& pair : pairs)
      ok = ok && fs.WriteInt(static_cast<int32_t>(pair[0])) &&
           fs.WriteInt(static_cast<int32_t>(pair[1]));
  }
  if (!ok || fs.HasError()) {
    if (error) *error = dir + "/" + rel;
    return false;
  }
  return true;
}

// The parts of the variant's unit sets: a sheet's file id, its layout's file id and the rows the
// battle cuts it into; parts in one group share their layout.
struct SheetPart {
  int32_t nImageId;
  int32_t nLayoutId;
  UnitPart part;
};
struct SheetGroup {
  int rows;
  std::vector<SheetPart> parts;
};

// The generic sets, drawn in purple for the battle to recolour.
const std::vector<SheetGroup>& GenericGroups() {
  // The general's high-detail sheet is read through the cavalry's layout, so the two share one.
  static const std::vector<SheetGroup> groups = {
      {8, {{8991, 9595, UnitPart::HeavyInfantry}}},
      {8, {{9010, 9596, UnitPart::LightInfantry}}},
      {8, {{9029, 9602, UnitPart::Rifleman}}},
      {8, {{9048, 9597, UnitPart::Archer}}},
      {9, {{9067, 9598, UnitPart::Cavalry}, {9105, 9600, UnitPart::General}}},
  };
  return groups;
}

// The fixed-colour sets of one side (the ids the file table gives the same files once each).
const std::vector<SheetGroup>& FixedColourGroups(bool bOwnSide) {
  static const std::vector<SheetGroup> own = {
      {8, {{9344, 9644, UnitPart::HeavyInfantry}}}, {8, {{9345, 9645, UnitPart::LightInfantry}}},
      {8, {{9346, 9646, UnitPart::Archer}}},        {9, {{9347, 9647, UnitPart::Cavalry}}},
      {9, {{9349, 9649, UnitPart::General}}},
  };
  static const std::vector<SheetGroup> others = {
      {8, {{9352, 9652, UnitPart::HeavyInfantry}}}, {8, {{9371, 9653, UnitPart::LightInfantry}}},
      {8, {{9390, 9654, UnitPart::Archer}}},        {9, {{9409, 9655, UnitPart::Cavalry}}},
      {9, {{9447, 9657, UnitPart::General}}},
  };
  return bOwnSide ? own : others;
}

// The generic civilization's sets of three named nations, drawn in each nation's own fixed
// colour (the battle does not recolour them): the nation and its colour, then the groups.
struct NationSets {
  int nNation;
  uint32_t colour;
  std::vector<SheetGroup> groups;
};
const std::vector<NationSets>& NamedNationSets() {
  const auto sets = [](int32_t b, int32_t l) {
    // Image and layout ids from the first of the nation's run: heavy and light infantry, archer,
    // cavalry, general, rifleman.
    return std::vector<SheetGroup>{{8, {{b, l, UnitPart::HeavyInfantry}}},
                                   {8, {{b + 1, l + 1, UnitPart::LightInfantry}}},
                                   {8, {{b + 2, l + 2, UnitPart::Archer}}},
                                   {9, {{b + 3, l + 3, UnitPart::Cavalry}}},
                                   {9, {{b + 5, l + 5, UnitPart::General}}},
                                   {8, {{b + 7, l + 7, UnitPart::Rifleman}}}};
  };
  static const std::vector<NationSets> all = {
      {12, MakeColorValue(36, 150, 120), sets(9317, 9617)},
      {9, MakeColorValue(150, 40, 44), sets(9326, 9626)},
      {22, MakeColorValue(200, 160, 40), sets(9335, 9635)},
  };
  return all;
}

// The purple shades of a drawn sheet in the shades of a fixed colour.
void Dye(CMyImage& img, uint32_t colour) {
  const std::pair<uint32_t, uint32_t> shades[] = {{kUnitPurple, colour},
                                                  {kUnitPurpleDark, ShadeColour(colour, 0.6)},
                                                  {kUnitPurpleLight, ShadeColour(colour, 1.35)}};
  for (int y = 0; y < img.m_nHeight; ++y) {
    uint8_t* px = img.m_pPixels + static_cast<int64_t>(img.m_nPitch) * y;
    for (int x = 0; x < img.m_nWidth; ++x, px += 4) {
      const uint32_t c = MakeColorValue(px[2], px[1], px[0]);
      for (const auto& [from, to] : shades)
        if (c == from) {
          px[0] = static_cast<uint8_t>(ColorBlue(to));
          px[1] = static_cast<uint8_t>(ColorGreen(to));
          px[2] = static_cast<uint8_t>(ColorRed(to));
          break;
        }
    }
  }
}

// The groups' sheets and layouts at both resolutions, under the running variant's file names,
// for the civilization's unit types; dyed unless `colour` is the purple itself.
bool WriteSheets(const std::string& dir, const std::vector<SheetGroup>& groups, int civilization,
                 uint32_t colour, std::set<std::string>& written, std::string* error) {
  COptionsInfo options;
  COptionsInfo* const old = g_pOptions;
  g_pOptions = &options;
  bool ok = true;
  for (bool high : {false, true}) {
    options.m_bHighDetailUnits = high;
    for (const SheetGroup& g : groups) {
      std::vector<UnitPart> parts;
      for (const SheetPart& p : g.parts) parts.push_back(p.part);
      std::vector<std::unique_ptr<CMyImage>> pictures;
      CImageShrinkData layout;
      if (!DrawUnitSheets(parts, g.rows, high, civilization, pictures, layout)) {
        ok = false;
        if (error) *error = "unit sheets";
        break;
      }
      for (size_t i = 0; i < g.parts.size() && ok; ++i) {
        const std::string image = FILE_GetFileName(g.parts[i].nImageId);
        const std::string data = FILE_GetFileName(g.parts[i].nLayoutId);
        if (!image.empty() && written.insert(image).second) {
          const std::string path = PrepareSamplePath(dir, image);
          if (colour != kUnitPurple) Dye(*pictures[i], colour);
          if (FAILED(pictures[i]->Save(path.c_str()))) {
            ok = false;
            if (error) *error = path;
          }
        }
        if (ok && !data.empty() && written.insert(data).second) {
          const std::string path = PrepareSamplePath(dir, data);
          if (!WriteLayout(path, layout)) {
            ok = false;
            if (error) *error = path;
          }
        }
      }
      if (!ok) break;
    }
    if (!ok) break;
  }
  g_pOptions = old;
  return ok;
}

}  // namespace

bool WriteUnitSheets(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  std::set<std::string> written;
  bool ok = WritePurpleToAll(dir, error) &&
            WriteSheets(dir, GenericGroups(), kGenericCivilization, kUnitPurple, written, error);
  for (const NationSets& n : NamedNationSets())
    ok = ok && WriteSheets(dir, n.groups, kGenericCivilization, n.colour, written, error);
  g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_ULVO;
  ok = ok && WritePurpleToAll(dir, error) &&
       WriteSheets(dir, FixedColourGroups(true), kFixedColourCivilization,
                   MakeColorValue(40, 72, 200), written, error) &&
       WriteSheets(dir, FixedColourGroups(false), kFixedColourCivilization,
                   MakeColorValue(200, 36, 32), written, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
