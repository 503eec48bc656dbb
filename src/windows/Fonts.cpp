#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace veltrix {

namespace {

// The design's font first, then its stand-ins; the last entries catch any
// Japanese Gothic that fontconfig knows.
QStringList Families() {
  static const QStringList families = [] {
    QStringList list{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                     QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
      if (!list.contains(family) && family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive))
        list << family;
    }
    return list;
  }();
  return families;
}

}  // namespace

QFont GameFont(double pointSize, bool italic) {
  QFont font;
  font.setFamilies(Families());
  font.setPointSizeF(pointSize);
  font.setBold(true);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace veltrix
