// SPDX-License-Identifier: MIT
#include "play/AccessibleText.h"

#include "shared/cells.h"

namespace veltrix {

namespace {
constexpr const char* kLetters = "ABCDEFGHIJKLMNOP";

std::string Letter(int cell) { return std::string(1, cell >= 0 && cell < kCells ? kLetters[cell] : '?'); }

// The numbers hidden while they read 99 say nothing.
std::string Counted(const char* what, const std::string& text) {
  return text.empty() ? std::string(what) : std::string(what) + "：" + text;
}
}  // namespace

std::string CellAccessibleName(int cell, long long picture, int marks) {
  std::string name = Letter(cell) + "：";
  // Five pictures a set: empty, face-down, face-up, then both selected.
  static const char* const kStates[] = {"空き", "裏", "表", "裏", "表"};
  name += picture >= 1 && picture <= kPictureCount ? kStates[(picture - 1) % 5] : "不明";
  if (marks & kMarkSelected) name += "（選択中）";
  if (marks & kMarkLanding) name += "（着地点）";
  if (marks & kMarkHint) name += "（ヒント）";
  return name;
}

std::string ControlAccessibleName(Ctl control, int index, const std::string& text) {
  switch (control) {
    case Ctl::Label1: {
      const auto first = text.find_first_not_of(' ');
      return "第" + (first == std::string::npos ? std::string() : text.substr(first)) + "問";
    }
    case Ctl::Label8: {
      int stars = 0;
      for (std::size_t at = text.find("★"); at != std::string::npos; at = text.find("★", at + 1)) ++stars;
      return "難易度：星" + std::to_string(stars);
    }
    case Ctl::Label12: return Counted("BEST MOVE", text);
    case Ctl::Label13: return Counted("BEST JUMP", text);
    case Ctl::Label15: return Counted("YOU MOVE", text);
    case Ctl::Label16: return Counted("YOU JUMP", text);
    case Ctl::Label20: return Counted("ジャンプ数", text);
    case Ctl::Label17: return Counted(("あなたの手順 " + std::to_string(index + 1)).c_str(), text);
    case Ctl::Image3: return "クリア済み";
    case Ctl::Image1: return "";
    default: return text;
  }
}

}  // namespace veltrix

namespace veltrix {

std::string SelectionAnnouncement(int cell, const int* landings, int count) {
  std::string text = Letter(cell) + "を選択。着地点：";
  for (int n = 0; n < count; ++n) text += (n ? "、" : "") + Letter(landings[n]);
  return text;
}

std::string JumpAnnouncement(int from, int to, const Turned* turned, int count) {
  std::string text = Letter(from) + "から" + Letter(to) + "へ。";
  for (int n = 0; n < count; ++n)
    text += (n ? "、" : "") + Letter(turned[n].cell) + (turned[n].code == kFaceDown ? "：裏" : "：表");
  return text;
}

std::string HintAnnouncement(int from, int to) {
  return "ヒント：" + Letter(from) + "から" + Letter(to) + "へ";
}

}  // namespace veltrix
