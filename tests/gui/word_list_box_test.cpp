// The word list of the ELS search windows: right-to-left drawing, the Delete key, the
// remembered selection, and the SearchWord each entry owns.

#include "gui/widgets/word_list_box.h"

#include "base/log_font.h"
#include "gui/support/gui_test_env.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using tavlon::SearchWord;
using tavlon::gui::WordListBox;

namespace {

// Windows-1255 words in reading order.
const std::string kAlephYod = "\xE0\xE9";                         // aleph, yod
const std::string kShalom = "\xF9\xEC\xE5\xED";                   // shin lamed vav final-mem
const std::string kYerushalayim = "\xE9\xF8\xE5\xF9\xEC\xE9\xED"; // yod resh vav shin ...

// Saves a picture of the widget when the gallery folder is set, for a person to look at.
bool IsInk(QRgb pixel, QRgb background) {
    return qAbs(qGray(pixel) - qGray(background)) > 80;
}

// The columns and rows of a rectangle of the image that hold ink.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    bool Found() const { return left >= 0; }
    int Height() const { return Found() ? bottom - top + 1 : 0; }
};

Ink InkIn(const QImage& image, const QRect& area, QRgb background) {
    Ink ink;
    const QRect box = area & image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!IsInk(image.pixel(x, y), background))
                continue;
            if (!ink.Found()) {
                ink = {x, x, y, y};
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

QFont HebrewFont() {
    QFont font(QString::fromLatin1(tavlon::kHebrewFaceName));
    font.setPixelSize(24);
    return font;
}

// A window with the list and a field that can take the focus from it.
struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&widget);
        list = new WordListBox;
        field = new QLineEdit;
        layout->addWidget(list);
        layout->addWidget(field);
        list->SetHebrewFont(HebrewFont());
        widget.resize(240, 200);
    }

    bool Show() {
        widget.show();
        widget.activateWindow();
        return QTest::qWaitForWindowActive(&widget);
    }

    QRect RowRect(int row) const { return list->visualRect(list->model()->index(row, 0)); }
    // The row without its edge, where the focus rectangle is drawn.
    QRect RowInside(int row) const { return RowRect(row).adjusted(2, 2, -2, -2); }
    QImage Viewport() const { return list->viewport()->grab().toImage(); }
    int VisibleSelection() const {
        const QModelIndexList rows = list->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    QWidget widget;
    WordListBox* list;
    QLineEdit* field;
};

} // namespace

class WordListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { env_ = std::make_unique<tavlon::test::GuiTestEnv>(); }

    void drawsWordsRightAlignedAndRightToLeft() {
        Window window;
        window.list->AddWord(kAlephYod);
        window.list->AddWord(kShalom);
        window.list->AddWord(kYerushalayim);
        QVERIFY(window.Show());
        tavlon::test::SaveToGallery(window.list, "word_list_three_words");

        const QImage image = window.Viewport();
        const QRgb background = window.list->palette().color(QPalette::Base).rgb();
        QList<int> lefts;
        for (int row = 0; row < 3; ++row) {
            const QRect rect = window.RowInside(row);
            QVERIFY(window.RowRect(row).width() >= window.list->viewport()->width() - 1);
            const Ink ink = InkIn(image, rect, background);
            QVERIFY2(ink.Found(), qPrintable(QString("row %1 has no ink").arg(row)));
            // Right-aligned: every word ends a few pixels from the right edge.
            QVERIFY2(
                ink.right >= rect.right() - 10,
                qPrintable(
                    QString("row %1 ends at %2 of %3").arg(row).arg(ink.right).arg(rect.right())));
            lefts << ink.left;
        }
        // Longer words reach further left.
        QVERIFY(lefts[0] > lefts[1] && lefts[1] > lefts[2]);

        // Aleph then yod in reading order: the tall aleph is the right letter on screen, the
        // small yod the left one.
        const QRect first = window.RowInside(0);
        const Ink word = InkIn(image, first, background);
        const int middle = (word.left + word.right) / 2;
        const Ink left =
            InkIn(image, QRect(QPoint(word.left, first.top()), QPoint(middle, first.bottom())),
                  background);
        const Ink right =
            InkIn(image, QRect(QPoint(middle + 1, first.top()), QPoint(word.right, first.bottom())),
                  background);
        QVERIFY2(right.Height() > left.Height() * 3 / 2,
                 qPrintable(QString("left ink %1 px high, right %2 px")
                                .arg(left.Height())
                                .arg(right.Height())));
    }

    void deleteKeySelectsTheEntryThatTakesThePlace_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("remaining"); // indexes of the words that stay
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("first of three") << 3 << 0 << QList<int>{1, 2} << 0;
        QTest::newRow("middle of three: the next one") << 3 << 1 << QList<int>{0, 2} << 1;
        QTest::newRow("last of three: the one before") << 3 << 2 << QList<int>{0, 1} << 1;
        QTest::newRow("the only one: none") << 1 << 0 << QList<int>{} << -1;
        QTest::newRow("nothing selected: nothing deleted") << 2 << -1 << QList<int>{0, 1} << -1;
    }

    void deleteKeySelectsTheEntryThatTakesThePlace() {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QList<int>, remaining);
        QFETCH(int, selectedAfter);
        const std::string words[] = {kAlephYod, kShalom, kYerushalayim};

        Window window;
        for (int i = 0; i < count; ++i)
            window.list->AddWord(words[i]);
        QVERIFY(window.Show());
        window.list->setFocus();
        QTRY_VERIFY(window.list->hasFocus());
        window.list->Select(selected);
        QSignalSpy changed(window.list, &WordListBox::wordsChanged);

        QTest::keyClick(window.list, Qt::Key_Delete);

        QCOMPARE(changed.count(), remaining.size() < count ? 1 : 0);
        const std::vector<SearchWord> left = window.list->Words();
        QCOMPARE(static_cast<int>(left.size()), remaining.size());
        for (int i = 0; i < remaining.size(); ++i)
            QCOMPARE(left[static_cast<size_t>(i)].word, words[remaining[i]]);
        QCOMPARE(window.VisibleSelection(), selectedAfter);
        QCOMPARE(window.list->RememberedSelection(), selectedAfter);
    }

    void focusLossHidesTheSelectionButKeepsTheRemembered() {
        Window window;
        window.list->AddWord(kAlephYod);
        window.list->AddWord(kShalom);
        window.list->AddWord(kYerushalayim);
        QVERIFY(window.Show());
        QCOMPARE(window.list->RememberedSelection(), -1);

        window.list->setFocus();
        QTRY_VERIFY(window.list->hasFocus());
        QTest::mouseClick(window.list->viewport(), Qt::LeftButton, {}, window.RowRect(1).center());
        QCOMPARE(window.VisibleSelection(), 1);
        QCOMPARE(window.list->RememberedSelection(), 1);
        const QColor highlight =
            window.list->palette().color(QPalette::Active, QPalette::Highlight);
        const QPoint edge(window.RowRect(1).left() + 1, window.RowRect(1).center().y());
        QCOMPARE(window.Viewport().pixelColor(edge), highlight);
        tavlon::test::SaveToGallery(window.list, "word_list_selected");

        window.field->setFocus();
        QTRY_VERIFY(!window.list->hasFocus());
        QCOMPARE(window.VisibleSelection(), -1);
        QCOMPARE(window.list->RememberedSelection(), 1);
        QCOMPARE(window.Viewport().pixelColor(edge), window.list->palette().color(QPalette::Base));
        tavlon::test::SaveToGallery(window.list, "word_list_after_focus_loss");

        // What "Remove" does with the remembered entry.
        window.list->RemoveAt(window.list->RememberedSelection());
        QCOMPARE(window.list->Count(), 2);
        QCOMPARE(window.list->WordAt(1).word, kYerushalayim);
    }

    void entriesOwnTheirSearchWords() {
        WordListBox list;
        QSignalSpy changed(&list, &WordListBox::wordsChanged);
        SearchWord own;
        own.word = kShalom;
        own.firstSkip = 5;
        own.lastSkip = 70;
        own.colour = 0xFF0000;

        QCOMPARE(list.AddWord(kAlephYod), 0);
        QCOMPARE(list.AddWord(own), 1);
        QCOMPARE(list.AddWord(kYerushalayim), 2);
        QCOMPARE(changed.count(), 3);

        const SearchWord defaults = list.WordAt(0);
        QCOMPARE(defaults.word, kAlephYod);
        QCOMPARE(defaults.firstSkip, SearchWord::kDefaultFirstSkip);
        QCOMPARE(defaults.lastSkip, SearchWord::kDefaultLastSkip);
        QCOMPARE(defaults.colour, SearchWord::kDefaultColour);

        // The options dialog edits an entry in place.
        list.WordAt(2).lastSkip = 99;
        const std::vector<SearchWord> words = list.Words();
        QCOMPARE(static_cast<int>(words.size()), 3);
        QVERIFY(words[1] == own);
        QCOMPARE(words[2].word, kYerushalayim);
        QCOMPARE(words[2].lastSkip, 99);
        // A new word takes the first colour of the turn that no entry has: red and blue are
        // taken, so green.
        QCOMPARE(words[2].colour, std::uint32_t(0x008000));

        // The remembered entry stays the same entry when one before it goes, and never points
        // past the end.
        list.Select(2);
        list.RemoveAt(0);
        QCOMPARE(list.RememberedSelection(), 1);
        QCOMPARE(list.WordAt(list.RememberedSelection()).word, kYerushalayim);
        list.RemoveAt(1);
        QCOMPARE(list.RememberedSelection(), 0);
        list.RemoveAt(5);
        QCOMPARE(list.Count(), 1);

        list.Clear();
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.RememberedSelection(), -1);
        QVERIFY(list.Words().empty());
        QCOMPARE(changed.count(), 6);
    }

private:
    std::unique_ptr<tavlon::test::GuiTestEnv> env_;
};

QTEST_MAIN(WordListTest)
#include "word_list_box_test.moc"
