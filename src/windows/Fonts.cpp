#include "Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <algorithm>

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

bool HasBoldFace(const QString& family) {
  static QHash<QString, bool> known;
  const auto found = known.constFind(family);
  if (found != known.constEnd()) return *found;
  bool bold = false;
  for (const QString& style : QFontDatabase::styles(family)) bold = bold || QFontDatabase::weight(family, style) >= QFont::Bold;
  known.insert(family, bold);
  return bold;
}

QStringList PreferRealBold(const QStringList& families, const std::function<bool(const QString&)>& installed,
                           const std::function<bool(const QString&)>& hasBold) {
  static const QStringList design{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")};
  const auto first = std::find_if(families.begin(), families.end(), installed);
  if (first == families.end() || design.contains(*first) || hasBold(*first)) return families;
  const auto bold = std::find_if(first, families.end(), [&](const QString& f) { return installed(f) && hasBold(f); });
  if (bold == families.end()) return families;
  QStringList reordered = families;
  reordered.removeAll(*bold);
  reordered.prepend(*bold);
  return reordered;
}

QFont GameFont(double pointSize, bool italic) {
  // A stand-in with a bold face of its own goes first: drawn bold, it looks
  // as its maker meant at every scale.
  static const QStringList families = PreferRealBold(
      Families(), [](const QString& f) { return QFontDatabase::hasFamily(f); }, HasBoldFace);
  QFont font;
  font.setFamilies(families);
  font.setPointSizeF(pointSize);
  font.setBold(true);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace veltrix
