// SPDX-License-Identifier: MIT
#include "web/WebScreen.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "design/ClearText.h"
#include "design/DialogDesign.h"
#include "design/Form1Design.h"
#include "design/GuideDesign.h"
#include "design/PlayMenuDesign.h"
#include "play/AccessibleText.h"
#include "play/StageEntry.h"
#include "shared/Module1.h"
#include "shared/cells.h"
#include "web/PageSearches.h"

// The page's side of each call is in its script (page/page.js gathers it), as VX.<name>.

// clang-format off
EM_JS(void, vx_label, (int ctl, int index, int left, int top, int width, int height, const char* text,
                       double pointSize, int italic, int color, int button, int centred, int shown), {
  VX.label(ctl, index, left, top, width, height, UTF8ToString(text), pointSize, italic, color, button,
           centred, shown);
});
EM_JS(void, vx_picture, (int ctl, int index, int left, int top, int width, int height, int framed,
                         int shown, const char* url), {
  VX.picture(ctl, index, left, top, width, height, framed, shown, UTF8ToString(url));
});
EM_JS(void, vx_button, (int ctl, int left, int top, int width, int height, const char* text,
                        double pointSize), {
  VX.button(ctl, left, top, width, height, UTF8ToString(text), pointSize);
});
EM_JS(void, vx_window, (int width, int height, int ground, int buttonGround, const char* caption), {
  VX.window(width, height, ground, buttonGround, UTF8ToString(caption));
});
EM_JS(void, vx_menu, (const char* name, const char* caption), {
  VX.menu(UTF8ToString(name), UTF8ToString(caption));
});
// UTF8ToString turns a null pointer into an empty string, so the caption is tested first and
// reaches the page as null when the item has none. Null keys are filtered out, so the page gets an
// array of zero, one or two key strings.
EM_JS(void, vx_menu_item, (const char* name, const char* caption, const char* key1, const char* key2,
                           int checkable), {
  VX.menuItem(UTF8ToString(name), caption ? UTF8ToString(caption) : null,
              [key1, key2].filter(k => k).map(k => UTF8ToString(k)), checkable);
});
EM_JS(void, vx_menu_check, (const char* name, int checked), { VX.menuCheck(UTF8ToString(name), checked); });
EM_JS(void, vx_cell_marks, (int cell, int marks), { VX.cellMarks(cell, marks); });
EM_JS(void, vx_label_color, (int ctl, int index, int color), { VX.labelColor(ctl, index, color); });
EM_JS(void, vx_letter_plates, (int color), { VX.letterPlates(color); });
EM_JS(void, vx_name, (int ctl, int index, const char* name), { VX.name(ctl, index, UTF8ToString(name)); });
EM_JS(void, vx_board_name, (const char* name), { VX.boardName(UTF8ToString(name)); });
EM_JS(void, vx_announce, (const char* text), { VX.announce(UTF8ToString(text)); });
// Three outcomes: an absent key gives fallback, a stored '1' gives 1, and other stored text gives
// 0. The catch also gives fallback, because localStorage throws where the browser denies the page
// its storage.
EM_JS(int, vx_read_flag, (const char* key, int fallback), {
  try {
    const v = localStorage.getItem(VX.settingsPrefix + UTF8ToString(key));
    return v === null ? fallback : v === '1' ? 1 : 0;
  } catch (e) { return fallback; }
});
EM_JS(void, vx_write_flag, (const char* key, int value), {
  try { localStorage.setItem(VX.settingsPrefix + UTF8ToString(key), value ? '1' : '0'); } catch (e) { /* not kept */ }
});
// 1 and the value in buffer where the key is kept.
EM_JS(int, vx_read_text, (const char* key, char* buffer, int size), {
  try {
    const v = localStorage.getItem(VX.settingsPrefix + UTF8ToString(key));
    if (v === null) return 0;
    // stringToUTF8 writes at most size bytes, the terminating zero included, so a longer value is
    // cut rather than written past the buffer. When 0 is returned the buffer has not been touched
    // and must not be read.
    stringToUTF8(v, buffer, size);
    return 1;
  } catch (e) { return 0; }
});
EM_JS(void, vx_write_text, (const char* key, const char* value), {
  try { localStorage.setItem(VX.settingsPrefix + UTF8ToString(key), UTF8ToString(value)); } catch (e) { /* not kept */ }
});
// Joined with commas because a single buffer crosses to C++; BrowserLanguages splits it again. An
// empty or absent navigator.languages falls back to navigator.language, and that to an empty
// string, so the buffer holds a terminated string in each case.
EM_JS(void, vx_languages, (char* buffer, int size), {
  const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
  stringToUTF8(list.join(','), buffer, size);
});
// The page speaks the language chosen: a screen reader picks its voice by it.
EM_JS(void, vx_language, (const char* code), { document.documentElement.lang = UTF8ToString(code); });
// A menu's title or an item's caption, by its name in the design.
EM_JS(void, vx_recaption, (const char* name, const char* caption), {
  const n = UTF8ToString(name), text = UTF8ToString(caption);
  const title = document.querySelector(`.menu[data-name="${n}"] > .menu-title`);
  if (title) title.textContent = text;
  const item = document.querySelector(`.menu-item[data-name="${n}"] .menu-caption`);
  if (item) item.textContent = text;
});
EM_JS(void, vx_set_text, (int ctl, int index, const char* text), {
  VX.setText(ctl, index, UTF8ToString(text));
});
EM_JS(void, vx_set_visible, (int ctl, int index, int visible), { VX.setVisible(ctl, index, visible); });
EM_JS(void, vx_set_picture, (int ctl, int index, const char* url), {
  VX.setPicture(ctl, index, UTF8ToString(url));
});
// Asyncify suspends the C++ stack at the await and resumes it once the page's promise settles. The
// arguments are turned into JavaScript strings before that, so the page holds its own copies while
// the box is open.
EM_ASYNC_JS(void, vx_message, (const char* caption, const char* text), {
  await VX.message(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(void, vx_beep, (), { VX.beep(); });
// The null report is how the page tells Quit from Fatal, so it is passed on as null and not as
// empty text.
EM_JS(void, vx_end, (const char* report), { VX.end(report ? UTF8ToString(report) : null); });

EM_JS(void, vx_dialog, (const char* caption, int width, int height, int ground, int hasGround), {
  VX.dialog(UTF8ToString(caption), width, height, ground, hasGround);
});
EM_JS(void, vx_dialog_label, (const char* name, int left, int top, int width, int height, const char* text,
                              double pointSize, int centred, int ground), {
  VX.dialogLabel(UTF8ToString(name), left, top, width, height, UTF8ToString(text), pointSize, centred,
                 ground);
});
// label (or null) names the picture for a screen reader.
EM_JS(void, vx_dialog_picture, (const char* name, int left, int top, int width, int height,
                                const char* url, const char* label), {
  VX.dialogPicture(UTF8ToString(name), left, top, width, height, UTF8ToString(url),
                   label ? UTF8ToString(label) : null);
});
// A cell of a picture, framed as on the board; label (or null) names the
// picture for a screen reader.
EM_JS(void, vx_dialog_cell, (const char* name, int left, int top, int width, int height, const char* url,
                             const char* label), {
  VX.dialogPicture(UTF8ToString(name), left, top, width, height, UTF8ToString(url),
                   label ? UTF8ToString(label) : null, true);
});
EM_JS(void, vx_dialog_check, (const char* name, int left, int top, int width, int height, const char* text,
                              double pointSize, int checked), {
  VX.dialogCheck(UTF8ToString(name), left, top, width, height, UTF8ToString(text), pointSize, checked);
});
EM_JS(int, vx_dialog_checked, (), { return VX.dialogChecked(); });
EM_JS(void, vx_dialog_text_box, (const char* name, int left, int top, int width, int height,
                                 const char* text, double pointSize, int ground), {
  VX.dialogTextBox(UTF8ToString(name), left, top, width, height, UTF8ToString(text), pointSize, ground);
});
EM_JS(void, vx_dialog_entry, (const char* name, int left, int top, int width, int height,
                              double pointSize), {
  VX.dialogEntry(UTF8ToString(name), left, top, width, height, pointSize);
});
EM_JS(void, vx_dialog_group, (int left, int top, int width, int height, const char* caption,
                              double pointSize, int italic), {
  VX.dialogGroup(left, top, width, height, UTF8ToString(caption), pointSize, italic);
});
EM_JS(void, vx_dialog_option, (int k, int left, int top, int width, int height, const char* text,
                               double pointSize, int italic, int checked), {
  VX.dialogOption(k, left, top, width, height, UTF8ToString(text), pointSize, italic, checked);
});
EM_JS(void, vx_dialog_ok, (int left, int top, int width, int height, const char* text, double pointSize), {
  VX.dialogOk(left, top, width, height, UTF8ToString(text), pointSize);
});
// 1 when the player pressed OK (or Enter), 0 for the close box.
EM_ASYNC_JS(int, vx_dialog_run, (), { return await VX.dialogRun(); });
// Meant to be read after vx_dialog_run has returned, as StageSelect does. The entry is cut to size
// - 1 bytes if it is longer.
EM_JS(void, vx_dialog_entry_text, (char* buffer, int size), {
  stringToUTF8(VX.dialogEntryText(), buffer, size);
});
EM_JS(int, vx_dialog_option_chosen, (), { return VX.dialogOptionChosen(); });
EM_JS(void, vx_dialog_option_name, (int k, const char* name, int color), {
  VX.dialogOptionName(k, UTF8ToString(name), color);
});
// 1 for yes (Return), 0 for no (Escape, the close box).
EM_ASYNC_JS(int, vx_ask, (const char* caption, const char* text, const char* yes, const char* no), {
  return await VX.ask(UTF8ToString(caption), UTF8ToString(text), UTF8ToString(yes), UTF8ToString(no));
});
EM_JS(void, vx_copy, (const char* text), { VX.copy(UTF8ToString(text)); });
// allocateUTF8 takes the memory from the program's own heap with malloc, so the caller owns the
// result and has to free it, as PasteText does.
EM_ASYNC_JS(char*, vx_paste, (), { return allocateUTF8(await VX.paste()); });
// clang-format on

namespace veltrix {

namespace {

using design::Px;

// The place depends on the current language and the colour on Module1::ClearText, both read at the
// moment of the call. A later change of either does not reach a label already drawn: ShowClearText
// and Relabel send the page what has changed. The index tells apart labels that share one control,
// such as the move list; a control that stands alone uses 0.
void Label(const design::LabelDesign& label, int index) {
  const design::Place p = design::PlaceIn(label, CurrentLanguage());
  vx_label(static_cast<int>(label.control), index, Px(p.left), Px(p.top), Px(p.width), Px(p.height),
           label.text.Read(), label.pointSize, label.italic,
           static_cast<int>(design::TextColor(label.color, Module1::ClearText == 1)), label.button,
           label.centred, label.shown);
}

std::string ArtUrl(design::form3::Art art) {
  switch (art) {
    case design::form3::Art::FaceDown: return PictureUrl(PictureFor(1, kFaceDown));
    case design::form3::Art::FaceUp: return PictureUrl(PictureFor(1, kFaceUp));
    case design::form3::Art::Portrait: return "art/rules/portrait.png";
    case design::form3::Art::Turtles: return "art/rules/turtles.png";
  }
  // Reached only by a value outside the enum. It gives the function a result on each path, while
  // the switch without a default lets the compiler warn when a new Art has no case.
  return "";
}

// Opens the dialog that the following calls fill. None of the vx_dialog_* calls says which dialog
// it means, so the order is what ties them together: Frame first, then the contents, then Ok, then
// vx_dialog_run, and the answers read only after that.
void Frame(const design::DialogFrame& frame) {
  vx_dialog(Text(frame.caption), Px(frame.width), Px(frame.height), static_cast<int>(frame.ground),
            frame.hasGround);
}

void Ok(const design::Place& p) {
  vx_dialog_ok(Px(p.left), Px(p.top), Px(p.width), Px(p.height), Text(design::kOkText), design::kOkPointSize);
}

// Form2: an entry the game reads as the desktop's does; a refused entry
// gets the beep, and the dialog closes either way.
void StageSelect(Screen& screen) {
  namespace d = design::form2;
  Frame(d::kFrame);
  // The prompt is built at run time from the number of stages, so it needs a string of its own
  // that lives across the call; the page copies the text while the call runs.
  const std::string prompt = StageSelectPrompt(Module1::StageCount);
  vx_dialog_label("Label1", Px(d::kPrompt.left), Px(d::kPrompt.top), Px(d::kPrompt.width),
                  Px(d::kPrompt.height), prompt.c_str(), d::kPointSize, false, -1);
  vx_dialog_entry("Text1", Px(d::kEntry.left), Px(d::kEntry.top), Px(d::kEntry.width), Px(d::kEntry.height),
                  d::kPointSize);
  Ok(d::kOk);
  // The close box leaves here without reading the entry, so CurrentStage keeps its value and there
  // is no beep. Only an entry confirmed with OK or Enter is judged below.
  if (!vx_dialog_run()) return;
  char entry[1024];
  vx_dialog_entry_text(entry, sizeof entry);
  if (const std::optional<std::int32_t> stage = StageFromEntry(entry, Module1::StageCount))
    Module1::CurrentStage = *stage;
  else
    screen.Beep();
}

void Rules() {
  namespace d = design::form3;
  Frame(d::kFrame);
  const auto label = [](const d::LabelDesign& l) {
    const design::Place p = d::PlaceIn(l, CurrentLanguage());
    vx_dialog_label(l.name, Px(p.left), Px(p.top), Px(p.width), Px(p.height), Text(l.text), l.pointSize,
                    l.centred, static_cast<int>(d::kLabelGround));
  };
  const auto picture = [](const d::PictureDesign& p) {
    vx_dialog_picture(p.name, Px(p.place.left), Px(p.place.top), Px(p.place.width), Px(p.place.height),
                      ArtUrl(p.art).c_str(), nullptr);
  };
  const auto textBox = [](const d::TextBoxDesign& t) {
    vx_dialog_text_box(t.name, Px(t.place.left), Px(t.place.top), Px(t.place.width), Px(t.place.height),
                       Text(t.text), d::kTextPointSize, static_cast<int>(d::kTextGround));
  };
  // The pieces sit in one table per kind, while kOrder gives the mixed order in which they are
  // added. Each item names a table by its kind and a row by its index, so an index must be valid
  // for the table of its own kind.
  for (const d::Item& item : d::kOrder) {
    switch (item.kind) {
      case d::Kind::Label: label(d::kLabels[item.index]); break;
      case d::Kind::Picture: picture(d::kPictures[item.index]); break;
      case d::Kind::TextBox: textBox(d::kTextBoxes[item.index]); break;
    }
  }
  Ok(d::kOk);
  // The result is ignored because there is nothing to take from this dialog: OK and the close box
  // end it alike.
  vx_dialog_run();
}

// Form4: OK takes the chosen set; the close box leaves PieceSet alone.
void PieceSet() {
  namespace d = design::form4;
  Frame(d::kFrame);
  vx_dialog_group(Px(d::kGroup.left), Px(d::kGroup.top), Px(d::kGroup.width), Px(d::kGroup.height),
                  Text(d::kGroupCaption), d::kGroupPointSize, d::kGroupItalic);
  const std::int32_t set = Module1::PieceSet;
  // PieceSet counts from 1 and the options from 0, so set 2 checks option 1. A value outside 1 to
  // kSets, such as 0, checks option 0, so that one option is chosen from the start and the value
  // read after OK has a meaning.
  const int checked = set >= 1 && set <= d::kSets ? set - 1 : 0;
  for (int k = 0; k < d::kSets; ++k) {
    // Each picture named by its set and face, as the board's cells say a face.
    const auto place = [k](const design::Place& p, const char* name, bool faceUp) {
      // Set numbers start at 1, hence k + 1. The same k picks the option's text for the label, so
      // picture, spoken name and option stay in step.
      const std::string url = PictureUrl(PictureFor(k + 1, faceUp ? kFaceUp : kFaceDown));
      const std::string label = FaceAccessibleName(Text(d::kOptionTexts[k]), faceUp);
      vx_dialog_picture(name, Px(p.left), Px(p.top), Px(p.width), Px(p.height), url.c_str(), label.c_str());
    };
    place(d::FaceDownPlace(k), "faceDown", false);
    place(d::FaceUpPlace(k), "faceUp", true);
    const design::Place o = d::OptionPlace(k, CurrentLanguage());
    vx_dialog_option(k, Px(o.left), Px(o.top), Px(o.width), Px(o.height), Text(d::kOptionTexts[k]),
                     d::kOptionPointSize, d::kOptionItalic, k == checked);
  }
  Ok(d::kOk);
  // Back from the option's 0-based number to the 1-based set: option 1 stores set 2. The option is
  // read only after an OK.
  if (vx_dialog_run()) Module1::PieceSet = vx_dialog_option_chosen() + 1;
}

// Form7: OK takes the stars chosen; the close box chooses none.
void NewStage() {
  namespace d = design::form7;
  Frame(d::kFrame);
  vx_dialog_group(Px(d::kGroup.left), Px(d::kGroup.top), Px(d::kGroup.width), Px(d::kGroup.height),
                  Text(d::kGroupCaption), d::kGroupPointSize, true);
  std::string stars;
  for (int k = 0; k < d::kChoices; ++k) {
    // The string grows by one star per pass, so option k shows k + 1 of them: ★ for k = 0, ★★★ for
    // k = 2. It must be declared outside the loop for this to work.
    stars += "★";
    const design::Place o = d::OptionPlace(k);
    vx_dialog_option(k, Px(o.left), Px(o.top), Px(o.width), Px(o.height), stars.c_str(), d::kOptionPointSize,
                     false, k == 0);
    // A row of stars reads badly aloud, so the option also gets a name with the count in words of
    // the current language. The temporary string lives until the call ends, which is long enough
    // because the page copies it.
    vx_dialog_option_name(k, Text(Txt::A11yStars, {{"count", k + 1}}).c_str(),
                          static_cast<int>(design::TextColor(d::kOptionColor, Module1::ClearText == 1)));
  }
  Ok(d::kOk);
  // Option 0 stands for one star, so the choice is stored plus one. After the close box
  // NewStageStars keeps whatever value it had before the dialog opened.
  if (vx_dialog_run()) Module1::NewStageStars = vx_dialog_option_chosen() + 1;
}

}  // namespace

std::string PictureUrl(long long n) {
  // Numbers outside the list give an empty address instead of a file name. The upper bound also
  // keeps the name short enough for the 32 bytes of url.
  if (n < 1 || n > kPictureCount) return "";
  char url[32];
  // At least two digits, padded with a zero: 7 gives art/pieces/07.png and 20 gives
  // art/pieces/20.png. The picture files have to be named the same way.
  std::snprintf(url, sizeof url, "art/pieces/%02lld.png", n);
  return url;
}

void WebScreen::BuildWindow() {
  vx_language(LanguageCode(CurrentLanguage()));
  const design::Place& area = design::kClientArea;
  vx_window(Px(area.width), Px(area.height), static_cast<int>(design::kClientGround),
            static_cast<int>(design::kButtonGround), Text(design::kCaption));
  for (const design::MenuDesign& menu : design::kMenus) {
    vx_menu(menu.name, Text(menu.caption));
    // The added items before the item they name, or at the end.
    const auto added = [&menu](const char* before) {
      for (const design::AddedMenuItem& item : design::kAddedMenuItems) {
        // Comparing through string_view compares the characters; two const char* would compare
        // addresses, which may differ for equal names.
        if (std::string_view(item.menu) != menu.name) continue;
        // With a name given, this skips items that have no before or a different one. With null,
        // it skips those that have a before, leaving the ones meant for the end. An added item
        // whose before matches no item of its menu is therefore never added.
        if (before ? !item.before || std::string_view(item.before) != before : item.before != nullptr)
          continue;
        vx_menu_item(item.name, item.caption.some ? item.caption.Read() : nullptr, item.keys[0], item.keys[1],
                     item.checkable);
      }
    };
    for (int k = 0; k < menu.itemCount; ++k) {
      // Called ahead of the item itself, since the page gets the entries in display order and is
      // given no position to insert at.
      added(menu.items[k].name);
      const design::DesignText& caption = menu.items[k].caption;
      vx_menu_item(menu.items[k].name, caption.some ? caption.Read() : nullptr, nullptr, nullptr, false);
    }
    added(nullptr);
    // The page's own: the records to and from the player's computer.
    if (std::string_view(menu.name) == "メニューオプション") {
      vx_menu_item("区分線記録", nullptr, nullptr, nullptr, false);
      vx_menu_item("メニュー記録保存", Text(Txt::MenuOptionsExport), nullptr, nullptr, false);
      vx_menu_item("メニュー記録読込", Text(Txt::MenuOptionsImport), nullptr, nullptr, false);
    }
  }
  // In the order they lie in, each above those before it.
  for (const design::LabelDesign& label : design::kLabels) Label(label, 0);
  for (int k = 0; k < kMoveListLabels; ++k) Label(design::MoveListLabel(k), k);
  for (const design::LabelDesign& label : design::kResultLines) Label(label, 0);
  for (int i = 0; i < kCells; ++i) {
    const design::Place p = design::CellPlace(i);
    // Each cell's picture is followed at once by its letter label with the same index, so the
    // letter lies above its own picture. vx_click in main.cpp treats a click on either as a click
    // on the cell.
    vx_picture(static_cast<int>(Ctl::Image1), i, Px(p.left), Px(p.top), Px(p.width), Px(p.height), true, true,
               PictureUrl(PictureFor(1, kEmpty)).c_str());
    Label(design::CellLetterLabel(i), i);
  }
  const design::Place& mark = design::kSolvedMark;
  // Created with framed and shown both false, so the mark stays hidden until it is made visible.
  // Its spoken name is set separately below because vx_picture carries none.
  vx_picture(static_cast<int>(Ctl::Image3), 0, Px(mark.left), Px(mark.top), Px(mark.width), Px(mark.height),
             false, false, "art/solved.png");
  vx_name(static_cast<int>(Ctl::Image3), 0, Text(Txt::A11ySolved));
  vx_board_name(Text(Txt::A11yBoard));
  // Label has already drawn these texts, but only SetText records them in texts_ and gives the
  // control its accessible name. Label2 is left out because a letter takes its name from its cell,
  // through NameCell.
  for (const design::LabelDesign& label : design::kLabels)
    if (label.control != Ctl::Label2) SetText(label.control, 0, label.text.Read());
  // pictures_ starts out as zeros; this pass stores the empty cell's picture number in each entry
  // and names each cell for the first time.
  for (int i = 0; i < kCells; ++i) SetPicture(i, PictureFor(1, kEmpty));
  for (const design::LabelDesign& label : design::kEditorFigureLabels) Label(label, 0);
  const auto button = [](const design::ButtonDesign& b) {
    const design::Place& p = b.place;
    vx_button(static_cast<int>(b.control), Px(p.left), Px(p.top), Px(p.width), Px(p.height), Text(b.text),
              b.pointSize);
  };
  for (const design::ButtonDesign& b : design::kEditorButtons) button(b);
  for (const design::ButtonDesign& b : design::kEditorCodeButtons) button(b);
}

void WebScreen::SetText(Ctl control, int index, const std::string& text) {
  // Kept so that Relabel can build the accessible name again in another language without asking
  // the game. Control and index together are the key, and a later text for the same pair replaces
  // the earlier one.
  texts_[{control, index}] = text;
  vx_set_text(static_cast<int>(control), index, text.c_str());
  if (control != Ctl::Label2)
    vx_name(static_cast<int>(control), index, ControlAccessibleName(control, index, text).c_str());
}

void WebScreen::SetVisible(Ctl control, int index, bool visible) {
  vx_set_visible(static_cast<int>(control), index, visible);
}

void WebScreen::SetPicture(int cell, long long picture) {
  // The cell indexes pictures_ below, so a number outside 0 to kCells - 1 is dropped before the
  // page or the array sees it.
  if (cell < 0 || cell >= kCells) return;
  vx_set_picture(static_cast<int>(Ctl::Image1), cell, PictureUrl(picture).c_str());
  // Stored before NameCell is called, because NameCell takes the picture from this array and would
  // otherwise announce the previous one.
  pictures_[cell] = picture;
  NameCell(cell);
}

void WebScreen::SetCellMarks(int cell, int marks) {
  if (cell < 0 || cell >= kCells) return;
  vx_cell_marks(cell, marks);
  // As with the picture, the marks have to be stored before NameCell reads them.
  marks_[cell] = marks;
  NameCell(cell);
}

// The letter over the cell is part of it: it says the same.
void WebScreen::NameCell(int cell) {
  // The name is made from both the picture and the marks as last stored, so SetPicture and
  // SetCellMarks can come in either order and each leaves a complete name.
  const std::string name = CellAccessibleName(cell, pictures_[cell], marks_[cell]);
  vx_name(static_cast<int>(Ctl::Image1), cell, name.c_str());
  vx_name(static_cast<int>(Ctl::Label2), cell, name.c_str());
}

void WebScreen::ShowOption(bool on) { vx_menu_check("メニュー枠表示", on); }

void WebScreen::ShowClearText(bool on) {
  vx_menu_check("メニュー文字表示", on);
  // Colours come from the argument on, not from Module1::ClearText, so the result does not depend
  // on whether that has been updated yet. Index 0 suits the three tables below, whose labels are
  // all created with it.
  const auto recolour = [on](const design::LabelDesign& label) {
    vx_label_color(static_cast<int>(label.control), 0, static_cast<int>(design::TextColor(label.color, on)));
  };
  for (const design::LabelDesign& label : design::kLabels) recolour(label);
  for (const design::LabelDesign& label : design::kEditorFigureLabels) recolour(label);
  for (const design::LabelDesign& label : design::kResultLines) recolour(label);
  // -1 stands for no plate behind the letters; otherwise the plate's colour is passed.
  vx_letter_plates(on ? static_cast<int>(design::kLetterPlate) : -1);
}

// The guide: each board of a picture cell by cell in set 1's pictures, the
// first cell naming the picture for a screen reader.
bool WebScreen::ShowGuide(bool framed) {
  namespace d = design::guide;
  Frame(d::kFrame);
  for (const d::Section& s : d::kSections)
    vx_dialog_label(s.name, Px(s.place.left), Px(s.place.top), Px(s.place.width), Px(s.place.height),
                    Text(s.text), d::kPointSize, false, -1);
  for (const d::Board& b : d::kBoards) {
    const auto board = [&b](const design::Place& p, const char* codes, const char* side) {
      for (int row = 0; row < b.rows; ++row)
        for (int column = 0; column < b.columns; ++column) {
          // The codes are a string of digits, row after row: on a board 4 columns wide, row 1,
          // column 2 is character 1 * 4 + 2 = 6, and a '1' there becomes code 1. The string must
          // hold rows * columns digits.
          const std::string url = PictureUrl(PictureFor(1, codes[row * b.columns + column] - '0'));
          const std::string name = std::string(b.name) + side;
          const int cell = Px(b.cell);
          // The cell size is converted to pixels once and then multiplied, so all cells are
          // equally wide and meet without gaps. Converting each position by itself could round
          // neighbours differently.
          const int left = Px(p.left) + column * cell, top = Px(p.top) + row * cell;
          vx_dialog_cell(name.c_str(), left, top, cell, cell, url.c_str(),
                         row == 0 && column == 0 ? Text(b.caption) : nullptr);
        }
    };
    board(d::BeforePlace(b), b.before, "Before");
    const design::Place a = d::ArrowPlace(b);
    vx_dialog_label((std::string(b.name) + "Arrow").c_str(), Px(a.left), Px(a.top), Px(a.width), Px(a.height),
                    Text(Txt::GuideArrow), d::kPointSize, true, -1);
    board(d::AfterPlace(b), b.after, "After");
  }
  const design::Place& c = d::kFrameOption;
  vx_dialog_check("FrameOption", Px(c.left), Px(c.top), Px(c.width), Px(c.height),
                  Text(Txt::MenuOptionsFrame), d::kOptionPointSize, framed);
  Ok(d::kOk);
  vx_dialog_run();
  // The box's state is returned however the dialog was closed, so unticking it counts even when
  // the player leaves by the close box.
  return vx_dialog_checked() != 0;
}

void WebScreen::Relabel() {
  vx_language(LanguageCode(CurrentLanguage()));
  for (const design::MenuDesign& menu : design::kMenus) {
    vx_recaption(menu.name, Text(menu.caption));
    // Items without a caption are skipped: they have no text to translate, and Read is called only
    // where some is set.
    for (int k = 0; k < menu.itemCount; ++k)
      if (menu.items[k].caption.some) vx_recaption(menu.items[k].name, menu.items[k].caption.Read());
  }
  for (const design::AddedMenuItem& item : design::kAddedMenuItems)
    if (item.caption.some) vx_recaption(item.name, item.caption.Read());
  vx_recaption("メニュー記録保存", Text(Txt::MenuOptionsExport));
  vx_recaption("メニュー記録読込", Text(Txt::MenuOptionsImport));
  // Only labels with a text in the design are written again. The others keep what the game last
  // put there, and the loop over texts_ further down renews just their spoken names.
  for (const design::LabelDesign& label : design::kLabels)
    if (label.text.some) SetText(label.control, 0, label.text.Read());
  for (const design::ButtonDesign& button : design::kEditorButtons)
    SetText(button.control, 0, Text(button.text));
  for (const design::ButtonDesign& button : design::kEditorCodeButtons)
    SetText(button.control, 0, Text(button.text));
  // The names of what the game wrote say what it counts, in the language.
  for (const auto& [control, text] : texts_)
    if (control.first != Ctl::Label2)
      vx_name(static_cast<int>(control.first), control.second,
              ControlAccessibleName(control.first, control.second, text).c_str());
  vx_name(static_cast<int>(Ctl::Image3), 0, Text(Txt::A11ySolved));
  vx_board_name(Text(Txt::A11yBoard));
  // Cell names are in the current language too, but they come from pictures_ and marks_ and not
  // from texts_, so the cells need a pass of their own.
  for (int i = 0; i < kCells; ++i) NameCell(i);
}

bool WebSettings::ReadFlag(const std::string& key, bool fallback) {
  return vx_read_flag(key.c_str(), fallback) != 0;
}

void WebSettings::WriteFlag(const std::string& key, bool value) { vx_write_flag(key.c_str(), value); }

std::string WebSettings::ReadText(const std::string& key, const std::string& fallback) {
  char value[256];
  // value is uninitialised unless vx_read_text returned 1, so it is read only in that case. At
  // most 255 bytes come back, which the texts kept as settings have to fit.
  return vx_read_text(key.c_str(), value, sizeof value) ? std::string(value) : fallback;
}

void WebSettings::WriteText(const std::string& key, const std::string& value) {
  vx_write_text(key.c_str(), value.c_str());
}

std::vector<std::string> BrowserLanguages() {
  char joined[512];
  vx_languages(joined, sizeof joined);
  std::vector<std::string> languages;
  std::string tag;
  // Cuts the list at its commas, keeping the order: "ja,en-US" gives "ja" and then "en-US".
  for (const char* c = joined; *c; ++c) {
    if (*c == ',') {
      languages.push_back(tag);
      tag.clear();
    } else {
      tag += *c;
    }
  }
  // The last tag has no comma after it, so it is added here. The result therefore has at least one
  // element, which is an empty string when the browser named no language.
  languages.push_back(tag);
  return languages;
}

void WebScreen::Message(const std::string& text) { vx_message(Text(design::kCaption), text.c_str()); }

bool WebScreen::Ask(const std::string& text, const std::string& yes, const std::string& no) {
  return vx_ask(Text(design::kCaption), text.c_str(), yes.c_str(), no.c_str()) != 0;
}

void WebScreen::CopyText(const std::string& text) { vx_copy(text.c_str()); }

std::string WebScreen::PasteText() {
  char* pasted = vx_paste();
  // Copied into a string before the buffer is freed; a null pointer becomes an empty text, and
  // free accepts null.
  std::string text = pasted ? pasted : "";
  std::free(pasted);
  return text;
}

void WebScreen::StandingsChanged() {
  // game is null until main has created the Game and set the pointer, which happens after
  // BuildWindow and OpenRecords, so a call from before then does nothing.
  if (game) ShowOverviewAgain(*game);
}

void WebScreen::Beep() { vx_beep(); }

void WebScreen::Announce(const std::string& text) { vx_announce(text.c_str()); }

void WebScreen::OpenDialog(Dialog dialog) {
  // Nothing is returned from here: the stage, set and star dialogs leave their answer in
  // CurrentStage, PieceSet and NewStageStars of Module1, where it can be read once this call is
  // over.
  switch (dialog) {
    case Dialog::StageSelect: StageSelect(*this); break;
    case Dialog::Rules: Rules(); break;
    case Dialog::PieceSet: PieceSet(); break;
    case Dialog::Version: vx_message(Text(design::version::kCaption), Text(design::version::kText)); break;
    case Dialog::Overview:
      if (game) RunOverview(*game);
      break;
    case Dialog::NewStage: NewStage(); break;
  }
}

// A page cannot close its own tab: it says the game has ended.
void WebScreen::Quit() {
  // The page is told before the throw, since nothing after the throw runs here. Run in main.cpp
  // catches GameEnded and sets ended, after which it starts no further event.
  vx_end(nullptr);
  throw GameEnded{};
}

void WebScreen::Fatal(const std::string& report) {
  // The report is shown first and waits for the player; only then is the page told of the end,
  // with the same report, and the event abandoned by the throw.
  vx_message(Text(design::kCaption), report.c_str());
  vx_end(report.c_str());
  throw GameEnded{};
}

}  // namespace veltrix
