#include "windows/Fonts.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

namespace veltrix {

namespace {

// The design's font first, then its stand-ins: the Japanese Gothics that
// distributions ship, by their fontconfig names (fonts-ipafont-gothic,
// fonts-noto-cjk, the same design's upstream release, fonts-vlgothic,
// fonts-takao-gothic). Each is a Japanese face, so ideographs keep their
// Japanese forms whatever the locale. The last entries catch any Japanese
// Gothic that fontconfig knows.
QStringList Families() {
  static const QStringList families = [] {
    QStringList list{QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
                     QStringLiteral("IPAPGothic"),       QStringLiteral("IPAGothic"),
                     QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
                     QStringLiteral("VL PGothic"),       QStringLiteral("TakaoPGothic")};
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
      if (!list.contains(family) && family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive))
        list << family;
    }
    return list;
  }();
  return families;
}

// The boxes of the windows fit the design font and IPAPGothic, whose metrics
// TakaoPGothic shares: a line 1.076 em high, and the widest text for its
// box, the solve line below, 8.25 em wide in bold. A stand-in
// with taller lines (Noto Sans CJK JP) or full-width kana (Noto, VL PGothic)
// is set smaller by one factor for every text, so that none is clipped.
double FitScale() {
  static const double scale = [] {
    QFont probe;
    probe.setFamilies(Families());
    probe.setPixelSize(100);
    probe.setBold(true);
    const QFontMetricsF metrics(probe);
    const double s = std::min({1.0, 107.6 / metrics.height(),
                               825.0 / metrics.horizontalAdvance(QStringLiteral("クリア　おめでとう！"))});
    return s > 0.97 ? 1.0 : s;
  }();
  return scale;
}

}  // namespace

bool HasBoldFace(const QString& family) {
  static QHash<QString, bool> known;
  const auto found = known.constFind(family);
  if (found != known.constEnd()) return *found;
  bool bold = false;
  for (const QString& style : QFontDatabase::styles(family))
    bold = bold || QFontDatabase::weight(family, style) >= QFont::Bold;
  known.insert(family, bold);
  return bold;
}

QFont GameFont(double pointSize, bool italic) {
  QFont font;
  font.setFamilies(Families());
  font.setPointSizeF(pointSize * FitScale());
  font.setBold(true);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace veltrix
