// SPDX-License-Identifier: MIT
#pragma once
#include "design/Units.h"

// The dialogs' design: captions, client sizes, grounds, and where each
// control stands and what it shows. Both front ends build their dialogs
// from these tables.

namespace veltrix::design {

struct DialogFrame {
  Txt caption;
  int width, height;  // client area, twips
  Rgb ground;
  bool hasGround;  // else the system's dialog colour
};

// Every dialog's OK button, Command1: the default button.
inline constexpr double kOkPointSize = 14.25;
inline constexpr Txt kOkText = Txt::ButtonOk;

// Form2, the stage select: the prompt (its text is StageSelectPrompt), the
// entry box and OK.
namespace form2 {
inline constexpr DialogFrame kFrame = {Txt::Form2Caption, 3300, 1095, 0, false};
inline constexpr Place kPrompt = {120, 120, 3015, 255};
inline constexpr Place kEntry = {840, 600, 855, 375};
inline constexpr double kPointSize = 12;
inline constexpr Place kOk = {2280, 600, 735, 375};
}  // namespace form2

// Form3, the rules.
namespace form3 {
inline constexpr DialogFrame kFrame = {Txt::Form3Caption, 5670, 7035, 0xFFFFC0, true};
inline constexpr Rgb kLabelGround = 0xFFFF80;
inline constexpr Rgb kTextGround = 0xFFFFC0;

struct LabelDesign {
  const char* name;
  Place place;
  Txt text;
  double pointSize;
  bool centred;
};
inline constexpr LabelDesign kLabels[] = {
    {"Label1", {120, 240, 1935, 495}, Txt::Form3Title, 24, true},
    {"Label2", {120, 840, 1935, 495}, Txt::Form3Maker, 24, true},
    {"Label3", {3240, 840, 2055, 495}, Txt::Form3Credit, 12, false},
};
// In English the credit takes the room up to the window's edge.
inline constexpr Place kEnglishCredit = {3240, 840, 2310, 495};
constexpr Place PlaceIn(const LabelDesign& label, Language language) {
  return language == Language::English && label.text == Txt::Form3Credit ? kEnglishCredit : label.place;
}

// What a picture shows: a piece of set 1, or a picture of the rules' own.
enum class Art { FaceDown, FaceUp, Portrait, Turtles };
struct PictureDesign {
  const char* name;
  Place place;
  Art art;
};
inline constexpr PictureDesign kPictures[] = {
    {"Image1", {2280, 240, 795, 1095}, Art::Portrait},
    {"Image2", {3600, 240, 495, 495}, Art::FaceDown},
    {"Image3", {4320, 240, 495, 495}, Art::FaceUp},
    {"Image4", {3480, 2880, 2055, 3375}, Art::Turtles},
};

// Read-only text boxes: each line of the text ends in a line break.
struct TextBoxDesign {
  const char* name;
  Place place;
  Txt text;
};
inline constexpr double kTextPointSize = 12;
inline constexpr TextBoxDesign kTextBoxes[] = {
    {"Text1", {120, 1440, 5415, 1335}, Txt::Form3Goal},
    {"Text2", {120, 2880, 3255, 3855}, Txt::Form3Rules},
};
inline constexpr Place kOk = {3960, 6480, 1095, 375};

// The designer's order of the controls above, which is the order they lie
// in, each above those before it.
enum class Kind { Label, Picture, TextBox };
struct Item {
  Kind kind;
  int index;  // into kLabels, kPictures or kTextBoxes
};
inline constexpr Item kOrder[] = {
    {Kind::Label, 0}, {Kind::Label, 1},   {Kind::Picture, 0}, {Kind::Picture, 1}, {Kind::Picture, 2},
    {Kind::Label, 2}, {Kind::TextBox, 0}, {Kind::TextBox, 1}, {Kind::Picture, 3},
};
}  // namespace form3

// Form4, the piece set: a captioned frame holding, for each set, its
// face-down and face-up pictures over an option; places inside the frame.
namespace form4 {
inline constexpr DialogFrame kFrame = {Txt::Form4Caption, 5790, 3900, 0xFFFFC0, true};
inline constexpr int kSets = 4;
inline constexpr Place kGroup = {240, 240, 5295, 2895};
inline constexpr Txt kGroupCaption = Txt::Form4Group;
inline constexpr double kGroupPointSize = 15.75;
inline constexpr bool kGroupItalic = true;
inline constexpr Txt kOptionTexts[kSets] = {Txt::Form4Set1, Txt::Form4Set2, Txt::Form4Set3, Txt::Form4Set4};
inline constexpr double kOptionPointSize = 14.25;
inline constexpr bool kOptionItalic = true;
// In English the options take the room up to the next one: "Turtle" is
// wider than カメ.
constexpr Place OptionPlace(int k, Language language = Language::Japanese) {
  return {120 + 1320 * k, 2280, language == Language::English ? 1305 : 1095, 495};
}
// Set 1's face-down picture is a little smaller than the others.
constexpr Place FaceDownPlace(int k) { return {240 + 1320 * k, 480, k == 0 ? 720 : 735, k == 0 ? 720 : 735}; }
constexpr Place FaceUpPlace(int k) { return {240 + 1320 * k, 1320, 735, 735}; }
inline constexpr Place kOk = {4440, 3360, 1095, 375};
}  // namespace form4

// Form6, the overview: the counts above a grid of the stages, each a card
// with its number, stars, a small board of its start and its standing,
// scrolled five to a row; the buttons below act on the stage chosen.
namespace form6 {
inline constexpr DialogFrame kFrame = {Txt::Form6Caption, 7920, 8400, 0xFFE0C0, true};
inline constexpr Place kSolvedCount = {240, 120, 3600, 375};
inline constexpr Place kOptimalCount = {3960, 120, 3720, 375};
inline constexpr double kCountPointSize = 14.25;
inline constexpr Place kGrid = {240, 600, 7440, 6840};
inline constexpr int kColumns = 4;
// A card inside the grid: its size and the gap between cards; inside it,
// the number and stars, the board of 16 cells, the standing.
inline constexpr int kCardWidth = 1740, kCardHeight = 2160, kCardGap = 60;
inline constexpr Place kCardTitle = {60, 45, 1620, 300};
inline constexpr Place kCardBoard = {150, 390, 1440, 1440};
inline constexpr Place kCardStanding = {60, 1830, 1620, 300};
inline constexpr double kCardPointSize = 9.75;
inline constexpr Rgb kCardGround = 0xFFFFFF;
inline constexpr Rgb kCardChosen = 0xFFFF80;
// The standing's colour: not solved, solved, solved at the optimum.
inline constexpr Rgb kStandingColors[3] = {0x606060, 0x0000C0, 0xC00000};
struct ButtonDesign {
  const char* name;
  Place place;
  Txt text;
};
inline constexpr ButtonDesign kButtons[] = {
    {"Command1", {240, 7680, 1500, 420}, Txt::Form6Play},
    {"Command2", {1920, 7680, 1980, 420}, Txt::Form6Copy},
    {"Command3", {4080, 7680, 1500, 420}, Txt::Form6Delete},
    {"Command4", {6180, 7680, 1500, 420}, Txt::Form6Close},
};
inline constexpr double kButtonPointSize = 12;
}  // namespace form6

// Form7, a new stage: the five difficulties in a captioned frame, and OK.
namespace form7 {
inline constexpr DialogFrame kFrame = {Txt::Form7Caption, 3600, 3480, 0xFFFFC0, true};
inline constexpr Place kGroup = {240, 240, 3120, 2520};
inline constexpr Txt kGroupCaption = Txt::Form7Group;
inline constexpr double kGroupPointSize = 12;
inline constexpr int kChoices = 5;
// Option k + 1 offers k + 1 stars; places inside the frame.
constexpr Place OptionPlace(int k) { return {240, 360 + 420 * k, 2640, 375}; }
inline constexpr double kOptionPointSize = 14.25;
inline constexpr Rgb kOptionColor = 0xFF0000;
inline constexpr Place kOk = {2280, 2880, 1080, 375};
}  // namespace form7

// The version box: a message box of its own caption.
namespace version {
inline constexpr Txt kCaption = Txt::VersionCaption;
inline constexpr Txt kText = Txt::VersionText;
}  // namespace version

}  // namespace veltrix::design
