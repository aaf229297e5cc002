// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_title.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Room a chart leaves beside its title: its own margins, its layout's and the title's.
constexpr int kTitleMargin = 48;

// The title's words in lines no wider than `width`, as rich text.
QString WrappedTitle(const QString& title, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    QStringList lines;
    QString line;
    for (const QString& word : title.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // A word wider than the limit still gets a line of its own, because an empty line is never
        // pushed out before it.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            // Escaping comes after measuring, so widths are those of the visible text and the
            // breaks are the only markup.
            lines << line.toHtmlEscaped();
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

// Lives as a child of the view and is destroyed with it. It keeps the unbroken title, so each wrap
// starts afresh.
class TitleWrapper : public QObject {
public:
    TitleWrapper(QChartView& view, QString title)
        : QObject(&view), m_view(view), m_title(std::move(title)) {
        view.installEventFilter(this);
        Wrap();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_view && event->type() == QEvent::Resize) {
            Wrap();
        }
        // Returning false lets the view handle the resize itself as well.
        return false;
    }

private:
    void Wrap() {
        if (QChart* chart = m_view.chart()) {
            // A view 360 wide leaves 312 for the text; the floor of 1 covers views narrower than
            // the margin.
            chart->setTitle(WrappedTitle(m_title, chart->titleFont(),
                                         std::max(1, m_view.width() - kTitleMargin)));
        }
    }

    QChartView& m_view;
    QString m_title;
};

} // namespace

void SetWrappedChartTitle(QChartView& view, const QString& title) {
    new TitleWrapper(view, title);
}
