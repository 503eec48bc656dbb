#include "Pictures.h"

#include <QString>

namespace veltrix {

namespace {
QImage Load(const QString& path) {
  QImage image(path);
  Q_ASSERT_X(!image.isNull(), "Pictures", qPrintable(path));
  return image;
}
}  // namespace

PictureList::PictureList() {
  for (int n = 1; n <= 20; ++n)
    pictures_[n - 1] = Load(QStringLiteral(":/pieces/%1.xpm").arg(n, 2, 10, QLatin1Char('0')));
}

const PictureList& PictureList::コマ() {
  static const PictureList list;
  return list;
}

const QImage& PictureList::Picture(long long n) const {
  return n >= 1 && n <= 20 ? pictures_[n - 1] : none_;
}

const QImage& SolvedMarkImage() {
  static const QImage image = Load(QStringLiteral(":/solved.xpm"));
  return image;
}

const QImage& IconImage() {
  static const QImage image = Load(QStringLiteral(":/icon.xpm"));
  return image;
}

}  // namespace veltrix
