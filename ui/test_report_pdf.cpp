// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/test_report_pdf.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// Lays text out down the page, starting a new page where the next block does not fit.
class CPageWriter {
public:
    // The page size is read once from the viewport, so the painter must already have begun on the
    // writer. Both are held by reference and must outlive this object.
    CPageWriter(QPdfWriter& writer, QPainter& painter)
        : m_writer(writer), m_painter(painter), m_width(painter.viewport().width()),
          m_height(painter.viewport().height()) {}

    // The font is set before measuring because the wrapped height depends on it. A third of a line
    // is left free below the text.
    void Paragraph(const QString& text, int pointSize, bool bold = false) {
        SetFont(pointSize, bold);
        const QRect bounds =
            m_painter.boundingRect(QRect(0, 0, m_width, m_height), Qt::TextWordWrap, text);
        // Room may start a new page and set m_y to 0, so it has to run before m_y is used for
        // drawing.
        Room(bounds.height());
        m_painter.drawText(QRect(0, m_y, m_width, bounds.height()), Qt::TextWordWrap, text);
        m_y += bounds.height() + m_painter.fontMetrics().height() / 3;
    }
    // A row of cells: the first as wide as `firstShare` of the page, the rest sharing the rest.
    void Row(const QString& first, const QStringList& cells, bool bold, double firstShare) {
        SetFont(8, bold);
        // Each row has a fixed height of two lines, which lets a long heading or label wrap once.
        const int lineHeight = m_painter.fontMetrics().height() * 2;
        Room(lineHeight);
        const int firstWidth = static_cast<int>(m_width * firstShare);
        // On a page 2000 wide with a share of 0.22 and seven cells, the first column takes 440 and
        // each cell 1560 / 7 = 222. The test for no cells avoids a division by zero.
        const int cellWidth = cells.isEmpty() ? 0 : (m_width - firstWidth) / cells.size();
        m_painter.drawText(QRect(0, m_y, firstWidth, lineHeight), Qt::TextWordWrap, first);
        for (int at = 0; at < cells.size(); ++at) {
            // The 4 units taken off the width keep right-aligned neighbours apart.
            m_painter.drawText(QRect(firstWidth + at * cellWidth, m_y, cellWidth - 4, lineHeight),
                               Qt::AlignRight | Qt::TextWordWrap, cells[at]);
        }
        m_y += lineHeight;
    }
    void Image(const QImage& image) {
        // Scaled to the full page width in proportion: 900 x 300 on a width of 1800 becomes 600
        // high. The lower bound of 1 avoids dividing by zero for an empty image.
        const int height = image.height() * m_width / std::max(1, image.width());
        Room(height);
        m_painter.drawImage(QRect(0, m_y, m_width, height), image);
        m_y += height;
    }

private:
    void SetFont(int pointSize, bool bold) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(pointSize);
        font.setBold(bold);
        m_painter.setFont(font);
    }
    void Room(int height) {
        // At the top of a page no break is made, so a block taller than a page does not leave a
        // blank one before it.
        if (m_y > 0 && m_y + height > m_height) {
            m_writer.newPage();
            m_y = 0;
        }
    }

    QPdfWriter& m_writer;
    QPainter& m_painter;
    int m_width;
    int m_height;
    int m_y = 0;
};

} // namespace

bool WriteTestReportPdf(const QString& path, const TestReportContent& content, const QImage& chart,
                        QString& problem) {
    QFile file(path);
    // Truncating discards an existing file at once, even if a later step fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        problem = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    // Size, margins and resolution are set before the painter begins, as they determine the
    // viewport CPageWriter measures.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(
        QCoreApplication::translate("TestReport", "Test report: %1").arg(content.title));
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&writer)) {
        problem = QCoreApplication::translate("TestReport", "the PDF writer could not start");
        return false;
    }
    CPageWriter page(writer, painter);
    page.Paragraph(QCoreApplication::translate("TestReport", "Test report: %1").arg(content.title),
                   16, true);
    page.Paragraph(QCoreApplication::translate("TestReport", "Taken: %1")
                       .arg(content.locale.toString(content.taken, QLocale::LongFormat)),
                   10);
    page.Paragraph(QCoreApplication::translate("TestReport", "Follows: %1")
                       .arg(QString::fromStdString(content.preset.follows)),
                   10);
    page.Paragraph(QCoreApplication::translate("TestReport", "Sets: %1")
                       .arg(content.sets.join(QStringLiteral(", "))),
                   10);
    // Headings and figures use the same share, which keeps their columns aligned.
    constexpr double kLabelShare = 0.22;
    page.Row(QString(), TestReportHeadings(), true, kLabelShare);
    for (const TestReportRow& row : TestReportRows(content)) {
        page.Row(row.label, row.cells, false, kLabelShare);
    }
    // An empty paragraph draws nothing and only moves down, leaving a gap below the table.
    page.Paragraph(QString(), 6);
    page.Paragraph(QCoreApplication::translate(
                       "TestReport",
                       "Split-half reliability (odd against even trials, corrected for length): %1")
                       .arg(SplitHalfText(content)),
                   10);
    const std::vector<TestReportRow> references = ReferenceRows(content);
    if (!references.empty()) {
        page.Paragraph(QCoreApplication::translate("TestReport", "Reference accuracy from studies"),
                       11, true);
        for (const TestReportRow& reference : references) {
            page.Row(reference.label, reference.cells, false, 0.5);
        }
    }
    page.Paragraph(ReferenceNote(), 9);
    if (!chart.isNull()) {
        page.Image(chart);
    }
    // Ending the painter completes the document, so it comes before the close. The error is read
    // after closing because buffered bytes are written out then, and that can still fail, for
    // example on a full disk.
    painter.end();
    file.close();
    if (file.error() != QFileDevice::NoError) {
        problem = file.errorString();
        return false;
    }
    return true;
}
