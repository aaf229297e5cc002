// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/color_button.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks CColorButton by the colours of single pixels. The ColorButtonDrawing tests call DrawItem
// with a state of their choice and paint onto an image, so no window or focus is involved; the
// later tests read the colour getters or grab a real widget. The colours here all differ, so a
// pixel shows which of them was used. Most tests compare two drawings, or the extent of the
// caption's ink, to stay independent of the font's exact shapes.
constexpr ColorRef kText = Rgb(10, 20, 30);
constexpr ColorRef kFace = Rgb(200, 100, 50);
constexpr ColorRef kDisabled = Rgb(90, 90, 90);
constexpr ColorRef kLight = Rgb(220, 221, 222);
constexpr ColorRef kHighlight = Rgb(255, 250, 240);
constexpr ColorRef kShadow = Rgb(120, 121, 122);
constexpr ColorRef kDarkShadow = Rgb(40, 41, 42);
// Black is not among the colours given to the button, yet the default and focused outlines are
// expected in it.
constexpr ColorRef kBlack = Rgb(0, 0, 0);
// Fills the image before painting, so a pixel that DrawItem leaves out matches no expected colour.
constexpr ColorRef kUnpainted = Rgb(255, 0, 255);

ColorRef At(const QImage& image, int x, int y) {
    return FromQColor(image.pixelColor(x, y));
}

// Flips the three colour bytes and leaves the top one alone: kFace (200, 100, 50) becomes (55,
// 155, 205).
ColorRef Inverted(ColorRef color) {
    return color ^ 0xFFFFFF;
}

// A button with seven distinct colours, painted through DrawItem onto an image.
class ColorButtonDrawing : public ::testing::Test {
protected:
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 40;

    // The state is passed to DrawItem directly and the widget's own state stays as it is. Caption,
    // font and style do persist on the button from one call to the next within a test.
    QImage Draw(unsigned state, const QString& caption = {}, QSize size = {kWidth, kHeight}) {
        button.setText(caption);
        QImage image(size, QImage::Format_RGB32);
        image.fill(ToQColor(kUnpainted));
        QPainter painter(&image);
        // A painter on a plain image does not start with the button's font, so a font set by a
        // test has to be handed over here.
        painter.setFont(button.font());
        button.DrawItem({painter, state, QRect(QPoint(0, 0), size)});
        return image;
    }

    // One ring of the frame, `inset` pixels in: top and left edges in one colour, bottom and
    // right in the other, the later edges winning the top-right and bottom-left corners.
    static void ExpectRing(const QImage& image, int inset, ColorRef topLeft, ColorRef bottomRight) {
        // In a 20 x 40 image at inset 1, right is 18 and bottom is 38. The top edge is then
        // checked for x from 1 to 17, and the corner (18, 1) falls to the right edge's loop.
        const int right = image.width() - 1 - inset;
        const int bottom = image.height() - 1 - inset;
        for (int x = inset; x < right; ++x) {
            EXPECT_EQ(At(image, x, inset), topLeft) << "top edge x=" << x << " inset " << inset;
        }
        for (int y = inset; y < bottom; ++y) {
            EXPECT_EQ(At(image, inset, y), topLeft) << "left edge y=" << y << " inset " << inset;
        }
        for (int x = inset; x <= right; ++x) {
            EXPECT_EQ(At(image, x, bottom), bottomRight) << "bottom x=" << x << " inset " << inset;
        }
        for (int y = inset; y <= bottom; ++y) {
            EXPECT_EQ(At(image, right, y), bottomRight) << "right y=" << y << " inset " << inset;
        }
    }

    // The smallest rectangle holding every pixel that is not `background`, inside the frame.
    static QRect InkBounds(const QImage& image, ColorRef background) {
        QRect bounds;
        // The outer three pixels are skipped because the thickest frame, that of the default and
        // focused states, has three rings. With no ink the result is an empty rectangle, which
        // callers check for.
        for (int y = 3; y < image.height() - 3; ++y) {
            for (int x = 3; x < image.width() - 3; ++x) {
                if (At(image, x, y) != background) {
                    bounds |= QRect(x, y, 1, 1);
                }
            }
        }
        return bounds;
    }

    // The fixture is built anew for each test, so a style, font or chosen mark set in one cannot
    // reach another.
    CColorButton button{kText, kFace, kDisabled, kLight, kHighlight, kShadow, kDarkShadow};
};

TEST_F(ColorButtonDrawing, FramesEdgeByEdgeForEachState) {
    struct Ring {
        ColorRef topLeft, bottomRight;
    };
    struct Case {
        const char* what;
        unsigned state;
        std::vector<Ring> rings; // from the outside in
        ColorRef face;
    };
    // The default and focused states put a black ring around the raised frame, which moves its two
    // rings one pixel inwards. Pressing replaces the light edges with the shadow colours on all
    // four sides, and disabling changes only the face.
    const Case cases[] = {
        {"raised", 0, {{kHighlight, kDarkShadow}, {kLight, kShadow}}, kFace},
        {"pressed", kOdsSelected, {{kDarkShadow, kDarkShadow}, {kShadow, kShadow}}, kFace},
        {"default",
         kOdsDefault,
         {{kBlack, kBlack}, {kHighlight, kDarkShadow}, {kLight, kShadow}},
         kFace},
        {"focused",
         kOdsFocus,
         {{kBlack, kBlack}, {kHighlight, kDarkShadow}, {kLight, kShadow}},
         kFace},
        {"disabled", kOdsDisabled, {{kHighlight, kDarkShadow}, {kLight, kShadow}}, kDisabled},
        {"disabled and pressed",
         kOdsDisabled | kOdsSelected,
         {{kDarkShadow, kDarkShadow}, {kShadow, kShadow}},
         kDisabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = Draw(c.state);
        for (std::size_t i = 0; i < c.rings.size(); ++i) {
            ExpectRing(image, static_cast<int>(i), c.rings[i].topLeft, c.rings[i].bottomRight);
        }
        // The number of rings is also the first coordinate past the frame: 2 for raised, 3 for
        // focused. Both face pixels below stay outside the dotted focus rectangle, which begins
        // four pixels in; for the focused case they are (3, 4) and (10, 36).
        const int inside = static_cast<int>(c.rings.size());
        EXPECT_EQ(At(image, inside, inside + 1), c.face);
        EXPECT_EQ(At(image, kWidth / 2, kHeight - 1 - inside), c.face);
    }
}

// A chosen button wears a two-pixel frame in its text colour inside its edges.
TEST_F(ColorButtonDrawing, ChosenButtonIsFramedInTheTextColour) {
    const QImage plain = Draw(0);
    button.SetChosen(true);
    const QImage chosen = Draw(0);
    button.SetChosen(false);
    // The raised edge takes pixels 0 and 1, so the chosen frame is expected at 2 and 3. From the
    // far sides its outermost pixel is at 20 - 3 = 17 and 40 - 3 = 37. The plain drawing shows the
    // face at the same points, so the colour comes from the chosen mark alone.
    for (const QPoint at : {QPoint(2, 20), QPoint(3, 20), QPoint(10, 2), QPoint(10, 3),
                            QPoint(kWidth - 3, 20), QPoint(10, kHeight - 3)}) {
        EXPECT_EQ(At(chosen, at.x(), at.y()), kText) << at.x() << "," << at.y();
        EXPECT_EQ(At(plain, at.x(), at.y()), kFace) << at.x() << "," << at.y();
    }
    EXPECT_EQ(At(chosen, 10, 20), kFace) << "the face inside stays";
}

TEST_F(ColorButtonDrawing, FocusRectangleIsDottedFourPixelsInsideTheEdge) {
    const QImage focused = Draw(kOdsFocus);
    // Covers x from 4 to 15 and y from 4 to 35.
    const QRect focus(4, 4, kWidth - 8, kHeight - 8);
    for (int y = focus.top(); y <= focus.bottom(); ++y) {
        for (int x = focus.left(); x <= focus.right(); ++x) {
            const bool onBorder =
                x == focus.left() || x == focus.right() || y == focus.top() || y == focus.bottom();
            // Dots fall where x + y is even: (4, 4) is inverted and (5, 4) keeps the face. Pixels
            // within the border must show the face too.
            const ColorRef expected = onBorder && (x + y) % 2 == 0 ? Inverted(kFace) : kFace;
            // A fatal check ends the test at the first wrong pixel, where a misplaced rectangle
            // would otherwise report dozens.
            ASSERT_EQ(At(focused, x, y), expected) << x << "," << y;
        }
    }
    // The default state alone draws no focus rectangle.
    const QImage byDefault = Draw(kOdsDefault);
    // This corner is a dot when the button has the focus.
    EXPECT_EQ(At(byDefault, 4, 4), kFace);
    EXPECT_EQ(At(byDefault, 6, kHeight - 5), kFace);
}

TEST_F(ColorButtonDrawing, PressedCaptionMovesOnePixelRightAndDownOnlyWhenAligned) {
    QFont big = button.font();
    big.setPixelSize(24);
    button.setFont(big);
    const QSize size(40, 60);
    struct Case {
        const char* what;
        unsigned style;
        QPoint shift;
    };
    // Each pressed caption moves right by one; only top or bottom alignment also moves it down.
    const Case cases[] = {
        {"centred", 0, {1, 0}},        {"top", kBsTop, {1, 1}},
        {"bottom", kBsBottom, {1, 1}}, {"vertically centred", kBsVCenter, {1, 0}},
        {"left", kBsLeft, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.SetButtonStyle(c.style);
        // Both drawings are measured against kFace, since pressing leaves the face colour
        // unchanged.
        const QRect released = InkBounds(Draw(0, QStringLiteral("1"), size), kFace);
        const QRect pressed = InkBounds(Draw(kOdsSelected, QStringLiteral("1"), size), kFace);
        // Without any ink the comparison below would say nothing about the caption.
        ASSERT_FALSE(released.isEmpty());
        // Whole rectangles are compared, so the ink must keep its size as well as move by the
        // shift.
        EXPECT_EQ(pressed, released.translated(c.shift));
    }
}

TEST_F(ColorButtonDrawing, CaptionIsInTheTextColourOnePixelLeftOfCentre) {
    QFont big = button.font();
    big.setPixelSize(24);
    button.setFont(big);
    // An odd width gives an exact middle column: 20 of 0 to 40.
    const QImage image = Draw(0, QStringLiteral("I"), QSize(41, 60));
    const QRect ink = InkBounds(image, kFace);
    ASSERT_FALSE(ink.isEmpty());
    bool hasTextColour = false;
    for (int x = ink.left(); x <= ink.right(); ++x) {
        // Smoothed glyph edges blend into the face, so one pixel of the pure text colour in the
        // middle row is enough.
        hasTextColour = hasTextColour || At(image, x, ink.center().y()) == kText;
    }
    EXPECT_TRUE(hasTextColour);
    // A symmetric glyph: its ink is centred one pixel left of the button's centre (20).
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 19.0, 1.0);
    EXPECT_LT((ink.left() + ink.right()) / 2.0, 20.0);
}

TEST_F(ColorButtonDrawing, DisabledCaptionIsEngravedWhateverTheTextColour) {
    QFont big = button.font();
    big.setPixelSize(24);
    button.setFont(big);
    const QSize size(40, 60);
    // The enabled, released caption gives the reference position for both disabled states, so a
    // disabled caption must not move when pressed.
    const QRect released = InkBounds(Draw(0, QStringLiteral("I"), size), kFace);

    for (unsigned state : {kOdsDisabled, kOdsDisabled | kOdsSelected}) {
        SCOPED_TRACE(state);
        const QImage image = Draw(state, QStringLiteral("I"), size);
        // Grey where the caption is, its white copy one pixel further right.
        EXPECT_EQ(InkBounds(image, kDisabled), released.adjusted(0, 0, 1, 0));
        bool grey = false, text = false;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                grey = grey || At(image, x, y) == Rgb(128, 128, 128);
                // The text colour must be absent from the whole image, frame included, and not
                // just from the caption.
                text = text || At(image, x, y) == kText;
            }
        }
        EXPECT_TRUE(grey);
        EXPECT_FALSE(text);
        // The rightmost ink column is the white copy's edge: lighter than the grey caption.
        const int whiteEdge = released.right() + 1;
        bool white = false;
        for (int y = released.top(); y <= released.bottom(); ++y) {
            // Smoothing can keep the edge from being pure white, so anything lighter than 128
            // counts. The grey caption, at 128, and the disabled face, at 90, both fall short of
            // that.
            white = white || image.pixelColor(whiteEdge, y).lightness() > 128;
        }
        EXPECT_TRUE(white);
    }
}

TEST_F(ColorButtonDrawing, MultilineCaptionStacksLinesOneLineHeightApart) {
    const QSize size(30, 60);
    // Lists each row that has ink once, from top to bottom, leaving out the three frame pixels on
    // every side.
    const auto inkRows = [&](const QImage& image) {
        std::vector<int> rows;
        for (int y = 3; y < size.height() - 3; ++y) {
            for (int x = 3; x < size.width() - 3; ++x) {
                if (At(image, x, y) != kFace) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    };
    button.SetButtonStyle(kBsMultiline);
    const std::vector<int> twoLines = inkRows(Draw(0, QStringLiteral("-\n-"), size));
    ASSERT_FALSE(twoLines.empty());
    const int lineHeight = QFontMetrics(button.font()).height();
    // From the first row of the upper dash to the last of the lower is one line height plus a
    // dash's thickness less one. With dashes two rows thick there are 4 rows, so a line height of
    // 16 gives 16 + 4 / 2 - 1 = 17. Dashes of one row give 2 rows and exactly the line height.
    EXPECT_EQ(twoLines.back() - twoLines.front(),
              lineHeight + (twoLines.size() > 2 ? static_cast<int>(twoLines.size() / 2) - 1 : 0));
    // The pair sits around the centre: the first dash above it, the second below.
    EXPECT_LT(twoLines.front(), size.height() / 2);
    EXPECT_GT(twoLines.back(), size.height() / 2);

    // Without the multiline style the line feed does not split the caption.
    button.SetButtonStyle(0);
    const std::vector<int> oneLine = inkRows(Draw(0, QStringLiteral("-\n-"), size));
    ASSERT_FALSE(oneLine.empty());
    // All the ink fits within one line height, so both dashes stand on the same line.
    EXPECT_LT(oneLine.back() - oneLine.front(), lineHeight);
}

TEST(ColorButtonColors, FacesOfCatalogueColoursKeepTheirByteOrder) {
    struct Case {
        ColorRef text, face;
    };
    const Case cases[] = {
        {Rgb(255, 255, 255), Rgb(0, 0, 0)}, // sub-step 1 of every tone: white on black
        {Rgb(0, 0, 0), Rgb(254, 106, 48)},  // Do, sub-step 2
        {Rgb(0, 0, 0), Rgb(248, 130, 30)},  // Do#, sub-step 2
        {Rgb(0, 0, 0), Rgb(216, 134, 144)}, // Si, sub-step 6
    };
    for (const Case& c : cases) {
        CColorButton button;
        button.setText(QStringLiteral("2"));
        button.resize(15, 192);
        button.SetColor(c.text, c.face); // before the button is ever shown
        // grab() paints the widget without showing it, so the colours set just before are what it
        // draws.
        const QImage image = button.grab().toImage();
        // The point lies inside the frame and far above the caption, which is centred in a height
        // of 192. Comparing through QColor checks each channel separately, so swapped red and blue
        // would fail.
        EXPECT_EQ(image.pixelColor(5, 20).rgb(),
                  QColor(RedOf(c.face), GreenOf(c.face), BlueOf(c.face)).rgb());
    }
    // Red sits in the lowest byte: 254 is FE, 106 is 6A and 48 is 30, read from the right.
    EXPECT_EQ(Rgb(254, 106, 48), 0x00306AFEu);
}

TEST(ColorButtonColors, ConstructorsAndSetColorTakeTheirColoursInOrder) {
    const QPalette palette = QApplication::palette();
    const ColorRef face = FromQColor(palette.color(QPalette::Button));
    const ColorRef light = FromQColor(palette.color(QPalette::Midlight));
    const ColorRef highlight = FromQColor(palette.color(QPalette::Light));
    const ColorRef shadow = FromQColor(palette.color(QPalette::Dark));
    const ColorRef darkShadow = FromQColor(palette.color(QPalette::Shadow));
    using Colours = std::array<ColorRef, 7>;
    // Lists the colours in the order of the seven-colour constructor, so one comparison covers
    // every getter.
    const auto coloursOf = [](const CColorButton& b) {
        return Colours{b.TextColor(),      b.FaceColor(),   b.DisabledColor(),  b.LightColor(),
                       b.HighlightColor(), b.ShadowColor(), b.DarkShadowColor()};
    };
    // Face and disabled face both come from the palette's Button colour.
    const Colours system{FromQColor(palette.color(QPalette::ButtonText)),
                         face,
                         face,
                         light,
                         highlight,
                         shadow,
                         darkShadow};
    EXPECT_EQ(coloursOf(CColorButton()), system);
    // With two colours given, the disabled face still comes from the palette and does not follow
    // the face passed in.
    EXPECT_EQ(coloursOf(CColorButton(kText, kFace)),
              (Colours{kText, kFace, face, light, highlight, shadow, darkShadow}));
    EXPECT_EQ(coloursOf(CColorButton(kText, kFace, kDisabled)),
              (Colours{kText, kFace, kDisabled, light, highlight, shadow, darkShadow}));
    const Colours given{kText, kFace, kDisabled, kLight, kHighlight, kShadow, kDarkShadow};
    CColorButton button(kText, kFace, kDisabled, kLight, kHighlight, kShadow, kDarkShadow);
    EXPECT_EQ(coloursOf(button), given);

    // The calls build on one another: two colours leave the other five as constructed, three also
    // replace the disabled face, and seven replace them all.
    button.SetColor(Rgb(1, 1, 1), Rgb(2, 2, 2));
    EXPECT_EQ(coloursOf(button), (Colours{Rgb(1, 1, 1), Rgb(2, 2, 2), kDisabled, kLight, kHighlight,
                                          kShadow, kDarkShadow}));
    button.SetColor(Rgb(3, 3, 3), Rgb(4, 4, 4), Rgb(5, 5, 5));
    EXPECT_EQ(coloursOf(button), (Colours{Rgb(3, 3, 3), Rgb(4, 4, 4), Rgb(5, 5, 5), kLight,
                                          kHighlight, kShadow, kDarkShadow}));
    button.SetColor(kText, kFace, kDisabled, kLight, kHighlight, kShadow, kDarkShadow);
    EXPECT_EQ(coloursOf(button), given);
}

TEST(ColorButtonColors, SystemColoursAreReadOnceAtConstruction) {
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Button, QColor(1, 2, 3));
    // The palette changes once before the button is made and once after. Keeping (1, 2, 3) shows
    // that the first was read at construction and the second was not picked up.
    QApplication::setPalette(changed);
    CColorButton button;
    QPalette later = changed;
    later.setColor(QPalette::Button, QColor(7, 8, 9));
    QApplication::setPalette(later);
    EXPECT_EQ(button.FaceColor(), Rgb(1, 2, 3));
    // The palette belongs to the whole application, and other tests read it. The check above is
    // not fatal, so this line runs even when it fails.
    QApplication::setPalette(original);
}

// The real widget: its Qt state reaches DrawItem, and clicks reach the owner.
TEST(ColorButtonWidget, PaintsItsStateAndClicks) {
    QWidget window;
    window.resize(100, 100);
    // The window owns both buttons and deletes them when it goes out of scope.
    auto* button = new CColorButton(kText, kFace, kDisabled, kLight, kHighlight, kShadow,
                                    kDarkShadow, &window);
    auto* other = new QPushButton(QStringLiteral("x"), &window);
    button->setGeometry(10, 10, 20, 40);
    other->setGeometry(50, 10, 40, 20);
    window.show();
    // Keyboard focus takes effect only in an active window, so the focus cases below depend on
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus starts on the other button, which gives the button under test something to gain
    // and lose it to.
    other->setFocus();

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    struct Case {
        const char* what;
        std::function<void()> set;
        QPoint pixel;
        ColorRef expected;
    };
    // The cases run in order on the same button and build on one another: the third takes the
    // focus away for all that follow, and the released case undoes the pressed one. Reordering
    // them would change the expected pixels, as a focused button has a black outline at (0, 0).
    const Case cases[] = {
        {"focused: black outline", [&] { button->setFocus(); }, {0, 0}, kBlack},
        {"focused: dotted rectangle", [&] { button->setFocus(); }, {4, 4}, Inverted(kFace)},
        {"unfocused: raised", [&] { other->setFocus(); }, {0, 0}, kHighlight},
        {"pressed", [&] { button->setDown(true); }, {0, 0}, kDarkShadow},
        {"released", [&] { button->setDown(false); }, {1, 1}, kLight},
        {"disabled", [&] { button->setEnabled(false); }, {3, 3}, kDisabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // grab() paints at once in the widget's current state, so no paint event has to be waited
        // for.
        EXPECT_EQ(At(button->grab().toImage(), c.pixel.x(), c.pixel.y()), c.expected);
    }
}

} // namespace
