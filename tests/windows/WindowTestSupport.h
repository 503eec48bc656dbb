// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/cells.h"
#include "windows/Form1.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"

#include "LibraryText.h"
#include "ModalHelper.h"

namespace veltrix::testing {

// VELTRIX_SHOTS=dir keeps screenshots of the steps there, to be looked at.
inline void SaveShot(const QPixmap& shot, const char* name) {
  const QString dir = qEnvironmentVariable("VELTRIX_SHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"))) << name;
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// The three data files, by the names the game gives them.
inline const char* const kDataFiles[] = {"MENsample.txt", "BESTsample.txt", "DATAsample.txt"};

// Copies of the shipped library, so that a test never writes into data/.
inline bool CopyShippedLibrary(const QTemporaryDir& dir) {
  for (const char* name : kDataFiles) {
    if (!QFile::copy(QStringLiteral(VELTRIX_DATA_DIR) + name, dir.filePath(name))) {
      ADD_FAILURE() << "cannot copy " << name;
      return false;
    }
  }
  return true;
}

// The control of a window by its designer's name.
template <class T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (!child) ADD_FAILURE() << "no control " << name;
  return child;
}

// Runs open, which must open a modal window, and hands that window to
// answer, which must close it. Fails, and closes it, when it stays open.
// Returns whether a window opened.
inline bool AnswerModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer,
                        const std::string& what) {
  bool answered = false;
  OnNextModal([&](QWidget* modal) {
    answered = true;
    answer(modal);
    if (modal->isVisible()) {
      ADD_FAILURE() << what << ": the window stayed open";
      modal->close();
    }
  });
  open();
  EXPECT_TRUE(answered) << what << " opened no window";
  return answered;
}

// The real main window over a scratch directory, driven as a player would:
// each subclass opens it on the shipped library or a library of its own.
class WindowTest : public ::testing::Test {
 protected:
  // The window over a copy of the shipped library, on the screen.
  void OpenOnShippedLibrary() {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(CopyShippedLibrary(dir_));
    Open();
  }
  // The window over a library of the given stages, on the screen.
  void OpenOn(const std::vector<StageDef>& stages) {
    ASSERT_TRUE(dir_.isValid());
    const QList<QByteArray> texts = FilesFor(stages);
    for (qsizetype n = 0; n < texts.size(); ++n) {
      QFile file(dir_.filePath(kDataFiles[n]));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << kDataFiles[n];
      ASSERT_EQ(file.write(texts[n]), texts[n].size()) << kDataFiles[n];
    }
    Open();
  }
  // The window over what dir_ holds now.
  void Open() {
    form_ = std::make_unique<Form1>(dir_.path().toStdString() + "/");
    form_->show();
  }

  // The three data files of a library of these stages, as the tests write
  // them, and as they stand in dir_ now.
  static QList<QByteArray> FilesFor(const std::vector<StageDef>& stages) {
    return {QByteArray::fromStdString(StageFileFor(stages)), QByteArray::fromStdString(BestFileFor(stages)),
            QByteArray::fromStdString(PlayerFileFor(stages))};
  }
  QList<QByteArray> Files() {
    QList<QByteArray> texts;
    for (const char* name : kDataFiles) texts << ReadAll(dir_.filePath(name));
    return texts;
  }

  QWidget* At(Ctl control, int index = 0) {
    QWidget* widget = form_->Control(control, index);
    EXPECT_NE(widget, nullptr);
    return widget;
  }
  // The text of a label or a button.
  QString Text(Ctl control, int index = 0) {
    QWidget* widget = At(control, index);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    ADD_FAILURE() << "no text on control " << static_cast<int>(control) << "(" << index << ")";
    return {};
  }
  bool Shown(Ctl control, int index = 0) { return !At(control, index)->isHidden(); }
  const QImage& CellImage(int cell) { return static_cast<PixelPicture*>(At(Ctl::Image1, cell))->Image(); }
  qint64 CellPicture(int cell) { return CellImage(cell).cacheKey(); }
  static qint64 Picture(long long n) { return PictureList::コマ().Picture(n).cacheKey(); }
  // The picture of code in the given piece set.
  static qint64 InSet(int set, std::int32_t code) { return Picture(PictureFor(set, code)); }

  // A click where the player sees the control: at its centre, on whatever
  // the window has there, which must be the control itself.
  void ClickOn(Ctl control, int index = 0) {
    QWidget* target = At(control, index);
    const QPoint at = target->mapTo(form_.get(), target->rect().center());
    QWidget* hit = form_->childAt(at);
    ASSERT_EQ(hit, target) << "another control covers the centre of control " << static_cast<int>(control)
                           << "(" << index << ")";
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(form_.get(), at));
  }

  QTemporaryDir dir_;
  std::unique_ptr<Form1> form_;
};

}  // namespace veltrix::testing
