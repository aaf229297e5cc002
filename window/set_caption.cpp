// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/set_caption.h"

#include <QCoreApplication>

#include <array>
#include <string_view>

namespace {

// The shipped sets' folder names, each the English source text of its caption.
constexpr std::array<const char*, 11> kShippedSets{
    QT_TRANSLATE_NOOP("SetNames", "piano"),    QT_TRANSLATE_NOOP("SetNames", "harp"),
    QT_TRANSLATE_NOOP("SetNames", "clarinet"), QT_TRANSLATE_NOOP("SetNames", "guitar"),
    QT_TRANSLATE_NOOP("SetNames", "voice"),    QT_TRANSLATE_NOOP("SetNames", "tuba"),
    QT_TRANSLATE_NOOP("SetNames", "marimba"),  QT_TRANSLATE_NOOP("SetNames", "synth"),
    QT_TRANSLATE_NOOP("SetNames", "sine"),     QT_TRANSLATE_NOOP("SetNames", "organ"),
    QT_TRANSLATE_NOOP("SetNames", "strings"),
};

} // namespace

// Only the last part of the path counts, so a folder named "harp" gets the translated caption
// wherever it lies. The match is exact: "Harp" on a case-sensitive comparison is not "harp" and
// keeps its folder name.
QString SetCaption(const std::filesystem::path& set) {
    const std::string name = set.filename().string();
    for (const char* shipped : kShippedSets) {
        if (name == std::string_view(shipped)) {
            // Where no translation is loaded, translate gives back the source text, here the
            // folder's name.
            return QCoreApplication::translate("SetNames", shipped);
        }
    }
    return QString::fromStdString(name);
}

QString SetCaptionWithMarks(const std::filesystem::path& set) {
    // Doubled after the caption is made, so translated and folder names are covered alike: "a&b"
    // becomes "a&&b", shown as "a&b".
    return SetCaption(set).replace(u'&', QStringLiteral("&&"));
}
