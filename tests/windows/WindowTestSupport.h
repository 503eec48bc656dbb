#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shared/cells.h"
#include "windows/Form1.h"
#include "ModalHelper.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"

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

// Copies of the shipped library, so that a test never writes into data/.
inline bool CopyShippedLibrary(const QTemporaryDir& dir) {
  for (const char* name : {"MENsample.txt", "BESTsample.txt", "DATAsample.txt"}) {
    if (!QFile::copy(QStringLiteral(VELTRIX_DATA_DIR) + name, dir.filePath(name))) {
      ADD_FAILURE() << "cannot copy " << name;
      return false;
    }
  }
  return true;
}

// Runs open, which must open a modal window, and hands that window to
// answer, which must close it. Fails, and closes it, when it stays open.
inline void AnswerModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer,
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
}

// The real main window over a scratch directory, driven as a player would:
// each subclass writes its library into dir_ and creates form_.
class WindowTest : public ::testing::Test {
 protected:
  // The window over a copy of the shipped library, on the screen.
  void OpenOnShippedLibrary() {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(CopyShippedLibrary(dir_));
    form_ = std::make_unique<Form1>(dir_.path().toStdString() + "/");
    form_->show();
  }
  QWidget* At(Ctl control, int index = 0) {
    QWidget* widget = form_->Control(control, index);
    EXPECT_NE(widget, nullptr);
    return widget;
  }
  QString Text(Ctl control, int index = 0) { return qobject_cast<QLabel*>(At(control, index))->text(); }
  bool Shown(Ctl control, int index = 0) { return !At(control, index)->isHidden(); }
  qint64 CellPicture(int cell) { return static_cast<PixelPicture*>(At(Ctl::Image1, cell))->Image().cacheKey(); }
  static qint64 Picture(long long n) { return PictureList::コマ().Picture(n).cacheKey(); }
  // The picture of code in the given piece set.
  static qint64 InSet(int set, std::int32_t code) { return Picture(PictureFor(set, code)); }

  // A click where the player sees the control: at its centre, on whatever
  // the window has there, which must be the control itself.
  void ClickOn(Ctl control, int index = 0) {
    QWidget* target = At(control, index);
    const QPoint at = target->mapTo(form_.get(), target->rect().center());
    QWidget* hit = form_->childAt(at);
    ASSERT_EQ(hit, target) << "another control covers the centre of control " << static_cast<int>(control) << "("
                           << index << ")";
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(form_.get(), at));
  }

  QTemporaryDir dir_;
  std::unique_ptr<Form1> form_;
};

}  // namespace veltrix::testing
