// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/dialog_units.h"
#include "res/interface_translation.h"
#include "ui/about_dlg.h"
#include "ui/help_dlg.h"
#include "ui/help_html_dlg.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// Opens the about and help dialogs and checks their texts, size, links and the ways they end, in
// English and in Portuguese. Label texts are collected from the widget tree, and expected sizes
// are worked out from each dialog's own font. For the help window the fixture takes over the https
// and mailto schemes, so a clicked link ends up in a list instead of starting a browser. The
// interface language is shared by the whole process and read when a dialog is built: it must be
// set before Create and put back to English afterwards.
QStringList LabelTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// Turns a size in dialog units into pixels with the dialog's own font, so the dialog must have
// been created first for its font to be the final one.
QSize PixelSize(const QWidget& dialog, int cx, int cy) {
    return DialogRectToPixels(BaseUnitsOf(dialog.font()), 0, 0, cx, cy).size();
}

TEST(AboutDialog, ShowsItsTextsIconAndOkButton) {
    CAboutDlg dlg;
    dlg.Create();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));

    EXPECT_EQ(dlg.windowTitle(), "About Audelo");
    EXPECT_EQ(dlg.size(), PixelSize(dlg, 235, 173));
    const QStringList texts = LabelTexts(dlg);
    for (const char* expected :
         {"Audelo Version 1.0",
          "The full text of the licence: https://www.gnu.org/licenses/gpl-3.0.html",
          "\u00A9 2026 Corvane"}) {
        // contains on a string list wants a label's complete text, whereas the filter below also
        // finds a part of one.
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
    // No address that leads nowhere.
    EXPECT_TRUE(texts.filter(QStringLiteral(".example")).isEmpty())
        << texts.join(u'|').toStdString();

    EXPECT_FALSE(dlg.windowIcon().isNull());
    // The labels with text have no pixmap, so it is enough that one label in the whole dialog has
    // one.
    bool iconShown = false;
    for (const QLabel* label : dlg.findChildren<QLabel*>()) {
        iconShown = iconShown || !label->pixmap().isNull();
    }
    EXPECT_TRUE(iconShown);

    auto* ok = qobject_cast<QPushButton*>(dlg.GetDlgItem(kIdOk));
    ASSERT_NE(ok, nullptr);
    // OK has the focus from the start, so Enter closes the window without any Tab.
    EXPECT_EQ(QApplication::focusWidget(), ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), kIdOk);
}

// The program's own terms, in the language installed: the licence by name, the rights it gives,
// where its text is and that there is no warranty; every line whole within its box.
TEST(AboutDialog, StatesTheLicenceInBothLanguagesWithNothingCut) {
    struct Case {
        const char* language;
        const char* title;
        std::vector<const char*> statements;
    };
    const Case cases[] = {
        {"en",
         "About Audelo",
         {"GNU General Public License, version 3 or any later version (GPL-3.0-or-later)",
          "ABSOLUTELY NO WARRANTY", "https://www.gnu.org/licenses/gpl-3.0.html", "run, study"}},
        {"pt",
         "Sobre o Audelo",
         {"GNU General Public License, versão 3 ou posterior (GPL-3.0-or-later)",
          "SEM QUALQUER GARANTIA", "https://www.gnu.org/licenses/gpl-3.0.html", "usar, estudar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The call returns true when a translation was installed. English is the built-in language
        // and needs none, so false is the right answer there.
        ASSERT_EQ(UseInterfaceTranslation(QString::fromLatin1(c.language)),
                  std::string_view(c.language) != "en");
        CAboutDlg dlg;
        dlg.Create();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
        // The texts are joined so that a statement may stand in any label; each is looked for as a
        // part, not as a label's whole text.
        const QString all = LabelTexts(dlg).join(u' ');
        for (const char* statement : c.statements) {
            EXPECT_TRUE(all.contains(QString::fromUtf8(statement))) << statement;
        }
        EXPECT_FALSE(all.contains(QStringLiteral("reserves"))) << "no proprietary terms";
        for (const QLabel* label : dlg.findChildren<QLabel*>()) {
            // Labels without text, such as the one with the icon, have nothing to measure.
            if (label->text().isEmpty()) {
                continue;
            }
            SCOPED_TRACE(label->text().toStdString());
            // The height the wrapped text needs at the label's width must not exceed the height it
            // has, or the last lines would be cut off.
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
            const QStringList words = label->text().split(u' ');
            for (const QString& word : words) {
                // Wrapping at spaces cannot help a single word that is wider than the label, such
                // as a long address, and the height check alone would not point to it.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(word), label->width());
            }
            EXPECT_TRUE(dlg.rect().contains(label->geometry()));
        }
    }
    // The language outlives the dialogs, so it is put back for the tests that expect English
    // texts.
    UseInterfaceTranslation(u"en");
}

TEST(AboutDialog, EscapeAndCloseEndIt) {
    // Both ways out must give the same end code, kIdCancel, and neither may count as OK.
    for (bool useEscape : {true, false}) {
        CAboutDlg dlg;
        dlg.Create();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        if (useEscape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            dlg.close();
        }
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), kIdCancel);
    }
}

// Catches the URLs the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by name through the meta-object system, so it has to stay a slot
    // taking a QUrl, and its name must match the one registered in SetUp.
    void Open(const QUrl& url) { urls << url; }
};

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scheme : {"https", "mailto"}) {
            // Handlers are registered for the whole process, one for each scheme. While they are
            // set, links of these schemes go to the catcher and nothing is opened on the desktop.
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
        }
    }
    void TearDown() override {
        for (const char* scheme : {"https", "mailto"}) {
            // Must be done while the catcher still exists: it is a member of the fixture and is
            // destroyed after TearDown.
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    // Builds and shows the window and waits until it is on screen, since clicks and grabs need a
    // laid-out view. It returns void because googletest's ASSERT macros require that.
    static void Open(CHelpHtmlDlg& dlg) {
        dlg.Create();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }

    // Clicks the link with this target where the view shows it.
    static void ClickLink(QTextBrowser* browser, const QString& href) {
        QTextDocument* document = browser->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // A block is split into fragments of one character format each, so a link's text is a
            // fragment whose format carries the target. The first match is clicked.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().anchorHref() != href) {
                    continue;
                }
                QTextCursor cursor(document);
                // One character into the link; its start is also the end of the text before it,
                // where a click could miss.
                cursor.setPosition(fragment.position() + 1);
                browser->setTextCursor(cursor);
                // Scrolls to the browser's own cursor, so that has to be set first. The rectangle
                // is read only after scrolling, because it is in viewport coordinates and would
                // otherwise be out of date.
                browser->ensureCursorVisible();
                const QPoint at = browser->cursorRect(cursor).center();
                QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        // Reached only when no fragment has this target, since the loop returns after its click.
        FAIL() << "no link to " << href.toStdString();
    }

    UrlCatcher catcher;
};

TEST_F(HelpWindow, ShowsTheHelpPageFromTheResourcesOverTheWholeWindow) {
    CHelpHtmlDlg dlg;
    Open(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Audelo Help");
    EXPECT_EQ(dlg.size(), PixelSize(dlg, 433, 396));
    QTextBrowser* browser = dlg.Browser();
    ASSERT_NE(browser, nullptr);
    // The browser's geometry is relative to the dialog, so being equal to the dialog's rect means
    // it covers the whole inside without a margin.
    EXPECT_EQ(browser->geometry(), dlg.rect());
    EXPECT_EQ(browser->source().scheme(), "qrc");

    const QString text = browser->toPlainText();
    for (const char* block :
         {"Welcome to Audelo v1.0!", "absolute pitch", "boundary between two neighbouring notes",
          "Controls", "right answers / total answers", "\"1-6\"", "The \"Test\" button", "1024x768",
          "And you're done!", "Have fun!"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(block))) << block;
    }

    // Headings bold and red, on the page's own background.
    for (const char* heading : {"Welcome to Audelo v1.0!", "Controls"}) {
        const QTextCursor found = browser->document()->find(QString::fromUtf8(heading));
        // find gives a null cursor when the text is absent, and its format would say nothing about
        // the heading.
        ASSERT_FALSE(found.isNull()) << heading;
        EXPECT_EQ(found.charFormat().foreground().color().rgb(), QColor(Qt::red).rgb());
        EXPECT_EQ(found.charFormat().fontWeight(), QFont::Bold);
    }
    // In the page's margin, where no text reaches whatever the help says.
    const QImage view = browser->viewport()->grab().toImage();
    EXPECT_EQ(view.pixelColor(view.width() - 2, view.height() - 3).rgb(),
              QColor(0xEE, 0xEC, 0xE1).rgb());
}

// With the Portuguese translation installed the window and its page are Portuguese, the page
// with the same look, links and the word on where the window's menu is.
TEST_F(HelpWindow, SpeaksTheLanguageInstalled) {
    // Has to come before the dialog is built, and the test stops here if the translation cannot be
    // installed, as everything below would then fail for the wrong reason.
    ASSERT_TRUE(UseInterfaceTranslation(u"pt"));
    CHelpHtmlDlg dlg;
    Open(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ajuda do Audelo"));
    const QString text = dlg.Browser()->toPlainText();
    for (const char* block : {"Bem-vindo ao Audelo v1.0!", "ouvido absoluto", "Controlos",
                              "Shift+F10", "tecla Menu", "Som", "Divirta-se!"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(block))) << block;
    }
    const QTextCursor heading = dlg.Browser()->document()->find(QStringLiteral("Controlos"));
    ASSERT_FALSE(heading.isNull());
    EXPECT_EQ(heading.charFormat().foreground().color().rgb(), QColor(Qt::red).rgb());
    ClickLink(dlg.Browser(), QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"));
    EXPECT_EQ(catcher.urls.size(), 1);
    EXPECT_FALSE(dlg.Browser()->toHtml().contains(QStringLiteral(".example")));
    UseInterfaceTranslation(u"en");

    // A new window built after the switch back must be English again, which shows that the
    // language is taken up at each opening.
    CHelpHtmlDlg english;
    Open(english);
    EXPECT_TRUE(english.Browser()->toPlainText().contains(
        QStringLiteral("Shift+F10 or with the Menu key")));
}

TEST_F(HelpWindow, LinksOpenOutsideAndTheWindowStaysOpen) {
    CHelpHtmlDlg dlg;
    Open(dlg);
    ClickLink(dlg.Browser(), QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"));
    // Comparing the whole list shows that the link was handed over once, not twice.
    EXPECT_EQ(catcher.urls,
              QList<QUrl>{QUrl(QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"))});
    // Every link leads somewhere: no placeholder address is left.
    EXPECT_FALSE(dlg.Browser()->toHtml().contains(QStringLiteral(".example")));
    EXPECT_TRUE(dlg.isVisible());
    // The browser still shows its resource page: the link was passed on and not followed inside
    // the window as well.
    EXPECT_EQ(dlg.Browser()->source().scheme(), "qrc");
}

TEST_F(HelpWindow, OpeningAgainShowsThePageFromItsTop) {
    {
        CHelpHtmlDlg first;
        Open(first);
        // Made small enough to scroll, read down to the end.
        first.Browser()->resize(200, 100);
        QScrollBar* scroll = first.Browser()->verticalScrollBar();
        // Without this the test could pass for nothing, as a page that fits has no scroll position
        // other than 0.
        ASSERT_GT(scroll->maximum(), 0);
        scroll->setValue(scroll->maximum());
        // Moves the text cursor too, because the position is checked separately from the scroll
        // bar below.
        first.Browser()->moveCursor(QTextCursor::End);
        first.close();
    }
    // The first window is gone by now, so anything but the full size, scroll value 0 and cursor
    // position 0 would mean that its state had been kept somewhere.
    CHelpHtmlDlg second;
    Open(second);
    EXPECT_EQ(second.Browser()->geometry(), second.rect());
    EXPECT_EQ(second.Browser()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(second.Browser()->textCursor().position(), 0);
}

TEST_F(HelpWindow, PageEventsEndTheWindow) {
    struct Case {
        const char* link;
        int endCode;
    };
    for (const Case c : {Case{"#ButtonOK", kIdOk}, Case{"#ButtonCancel", kIdCancel}}) {
        CHelpHtmlDlg dlg;
        Open(dlg);
        // The signal is emitted directly, so the test depends on how the window answers these two
        // targets and not on where such links stand in the page.
        emit dlg.Browser()->anchorClicked(QUrl(QString::fromLatin1(c.link)));
        EXPECT_FALSE(dlg.isVisible()) << c.link;
        EXPECT_EQ(dlg.result(), c.endCode) << c.link;
    }
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST_F(HelpWindow, EscapeClosesIt) {
    CHelpHtmlDlg dlg;
    Open(dlg);
    // The key goes to the browser, which fills the window, so Escape must end the dialog even when
    // a child widget receives it first.
    QTest::keyClick(dlg.Browser(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), kIdCancel);
}

// This help window shows its text in plain labels, not in a browser, so it needs no link catcher
// and its wording is read through LabelTexts.
TEST(StaticHelpDialog, IsBuiltWithItsTextsAndEndsOnOk) {
    CHelpDlg dlg;
    dlg.Create();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), "Help");
    EXPECT_EQ(dlg.size(), PixelSize(dlg, 433, 287));
    const QStringList texts = LabelTexts(dlg);
    EXPECT_TRUE(texts.contains(QStringLiteral("Welcome to Audelo v1.0.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Controls")));
    EXPECT_TRUE(texts.filter(QStringLiteral(".example")).isEmpty());
    QTest::mouseClick(dlg.GetDlgItem(kIdOk), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), kIdOk);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace

#include "dialogs_test.moc"
