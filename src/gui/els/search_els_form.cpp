/*
 * Builds and arranges the controls of the ELS search window. The constructor creates every control
 * as a child of the window, the optional ones only when asked, and sets up the result list's
 * columns; LayOut then nests them in group boxes and layouts and gives the window its opening
 * size. LayOut must follow the constructor, as it uses the controls it made and tests which
 * optional ones exist.
 */
#include "gui/els/search_els_form.h"

#include "gui/hebrew/heb_input_wnd.h"
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/search_animation.h"
#include "gui/widgets/tavlon_button.h"
#include "gui/widgets/word_list_box.h"

#include "els/result_row.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tavlon::gui {

namespace {

// The result list's columns take these shares of its width.
constexpr double kColumnShares[] = {0.25, 0.34, 0.16, 0.18};

// Read-only and out of the focus chain, for fields the window writes and the user only reads.
QLineEdit* ReadOnlyField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

SearchElsForm::SearchElsForm(QWidget* window, bool titleField, bool wordsFromDates) {
    // title stays nullptr otherwise; LayOut adds the title row only when it is set.
    if (titleField)
        title = ReadOnlyField(window);
    wordList = new WordListBox(window);
    input = new CHebInputWnd(window);
    input->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    add = new TavlonButton("Add", window);
    remove = new TavlonButton("Remove", window);
    options = new TavlonButton("Options...", window);
    // calendar and number stay nullptr otherwise; LayOut tests calendar alone to place both.
    if (wordsFromDates) {
        calendar = new TavlonButton("Calendar...", window);
        number = new TavlonButton("Number...", window);
    }
    begin = new TavlonButton("Begin Search", window);
    cancel = new TavlonButton("Cancel Search", window);
    significance = new TavlonButton("Significance...", window);

    currentWord = ReadOnlyField(window);
    prescan = ReadOnlyField(window);
    status = new QLabel(window);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar = new PercentBar(window);
    animation = new SearchAnimation(window);

    resultList = new ReportList(window);
    resultList->SelectManyRows();
    count = new QLabel(window);
    count->setObjectName("resultCount");
    // Each column gets the share at the same index of kColumnShares, which has four entries, so
    // kElsResultColumns must have no more; the shares add up to 0.93 of the width.
    for (size_t c = 0; c < kElsResultColumns.size(); ++c)
        resultList->InsertColumn(
            QString::fromLatin1(kElsResultColumns[c].data(), kElsResultColumns[c].size()),
            kColumnShares[c]);
}

void SearchElsForm::LayOut(QWidget* window) {
    auto* words = new QGroupBox("  Selected Words  ", window);
    auto* wordsLayout = new QVBoxLayout(words);
    wordsLayout->addWidget(wordList);

    auto* entry = new QWidget(window);
    auto* entryLayout = new QGridLayout(entry);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    // A minimum height from the size hint keeps the grid from squeezing the field below its
    // natural height.
    input->setMinimumHeight(input->sizeHint().height());
    // Grid rows: the field across both columns, Add and Remove, Options across both, Calendar and
    // Number when present, the animation centred; row 3 stays empty without them.
    entryLayout->addWidget(input, 0, 0, 1, 2);
    entryLayout->addWidget(add, 1, 0);
    entryLayout->addWidget(remove, 1, 1);
    entryLayout->addWidget(options, 2, 0, 1, 2);
    if (calendar) {
        entryLayout->addWidget(calendar, 3, 0);
        entryLayout->addWidget(number, 3, 1);
    }
    entryLayout->addWidget(animation, 4, 0, 1, 2, Qt::AlignCenter);

    auto* left = new QVBoxLayout;
    // Stretch 1 against 0 gives the word group all extra height; the entry block keeps its own.
    left->addWidget(words, 1);
    left->addWidget(entry, 0);

    auto* results = new QGroupBox("  Search Results  ", window);
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(resultList);
    resultsLayout->addWidget(count);

    auto* progress = new QGroupBox("  Search Progress  ", window);
    auto* progressLayout = new QGridLayout(progress);
    progressLayout->addWidget(new QLabel("Current word", progress), 0, 0);
    progressLayout->addWidget(currentWord, 0, 1);
    progressLayout->addWidget(new QLabel("Pre-Scan", progress), 0, 2);
    prescan->setFixedWidth(70);
    progressLayout->addWidget(prescan, 0, 3);
    progressLayout->addWidget(status, 1, 0, 1, 4);
    progressLayout->addWidget(bar, 2, 0, 1, 4);
    // Only the current-word field's column grows with the group.
    progressLayout->setColumnStretch(1, 1);

    auto* search = new QGroupBox("  Search  ", window);
    auto* searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(begin);
    searchLayout->addWidget(cancel);
    searchLayout->addWidget(significance);
    searchLayout->addStretch(1);

    auto* bottomRight = new QHBoxLayout;
    // The progress group takes the extra width; the search buttons keep theirs, with a stretch
    // below holding them at the top.
    bottomRight->addWidget(progress, 1);
    bottomRight->addWidget(search, 0);

    auto* right = new QVBoxLayout;
    right->addWidget(results, 1);
    right->addLayout(bottomRight, 0);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 0);
    columns->addLayout(right, 1);
    auto* main = new QVBoxLayout(window);
    // An imported text's title keeps its place and size at the top.
    if (title) {
        auto* titleRow = new QHBoxLayout;
        title->setFixedWidth(360);
        titleRow->addWidget(title);
        titleRow->addStretch(1);
        main->addLayout(titleRow, 0);
    }
    main->addLayout(columns, 1);
    // At least 190 pixels, wider if the group's hint asks; the entry block gets the same width so
    // the left column lines up.
    words->setFixedWidth(std::max(words->sizeHint().width(), 190));
    entry->setFixedWidth(words->width());
    // The opening size, which the view later makes the frame's minimum once shown.
    window->resize(760, 440);
}

} // namespace tavlon::gui
