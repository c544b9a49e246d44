#include "gui/dictionary/dictionary_dlg.h"

#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/hebrew/setup_hebrew_input.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"

#include "base/log_font.h"
#include "hebrew/english_text.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace tavlon::gui {

namespace {

constexpr const char* kTitle = "My English - Hebrew Dictionary";
constexpr const char* kEnglishFace = "Arial";
constexpr int kEnglishPixelHeight = 15;
constexpr double kEnglishShare = 0.47;
constexpr double kHebrewShare = 0.42;
// The window opens at 266 x 142 dialog units, two pixels a unit each way, and never gets
// smaller than that.
constexpr int kOpenWidth = 532;
constexpr int kOpenHeight = 284;

QString FileName(const std::filesystem::path& file) {
    return QString::fromStdString(file.filename().string());
}

} // namespace

CDictionaryDlg::CDictionaryDlg(std::filesystem::path file, QPointer<CHebInputWnd>* activeSlot,
                               QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      file_(std::move(file)), activeSlot_(activeSlot) {
    setObjectName("Dictionary");
    setWindowTitle(kTitle);
    setModal(false);
    BuildControls();
    BuildLayout();
    Load();
    resize(kOpenWidth, kOpenHeight);
    setMinimumSize(kOpenWidth, kOpenHeight);
    english_->setFocus();
}

CDictionaryDlg::~CDictionaryDlg() {
    // The keyboard must not type into a field that is going away, nor into one the user left.
    if (activeSlot_)
        *activeSlot_ = nullptr;
}

void CDictionaryDlg::BuildControls() {
    list_ = new ReportList(this);
    list_->setObjectName("translations");
    list_->InsertColumn("English", kEnglishShare);
    list_->InsertColumn("Hebrew", kHebrewShare);
    list_->SetColumnFont(0, kEnglishFace);
    LogFont logFont;
    hebrew_ = new CHebInputWnd(this);
    hebrew_->setObjectName("hebrew");
    hebrew_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    SetupHebrewInput(hebrew_, logFont);
    list_->SetColumnFont(1, FontFromLogFont(logFont).family());

    english_ = new QLineEdit(this);
    english_->setObjectName("english");
    QFont englishFont(kEnglishFace);
    englishFont.setPixelSize(kEnglishPixelHeight);
    english_->setFont(englishFont);
    english_->setFixedHeight(hebrew_->sizeHint().height());
    setTabOrder(english_, hebrew_);

    add_ = new TavlonButton("Add Translation", this);
    delete_ = new TavlonButton("Delete Translation", this);
    send_ = new TavlonButton("Send to Window", this);
    // Enter anywhere is "Add Translation", whichever button has the focus.
    for (TavlonButton* button : {add_, delete_, send_})
        button->setAutoDefault(false);

    connect(add_, &QPushButton::clicked, this, &CDictionaryDlg::AddTranslation);
    connect(delete_, &QPushButton::clicked, this, &CDictionaryDlg::DeleteTranslation);
    connect(send_, &QPushButton::clicked, this, &CDictionaryDlg::SendToWindow);
    connect(hebrew_, &CHebInputWnd::okCommand, this, &CDictionaryDlg::AddTranslation);
    connect(list_, &ReportList::headerClicked, this, &CDictionaryDlg::SortByColumn);
}

void CDictionaryDlg::BuildLayout() {
    // The list takes every change of size; the two fields share the width by halves and the
    // buttons by thirds, all keeping their height at the bottom.
    auto* fields = new QHBoxLayout;
    fields->addWidget(english_, 1);
    fields->addWidget(hebrew_, 1);
    auto* buttons = new QHBoxLayout;
    for (TavlonButton* button : {add_, delete_, send_})
        buttons->addWidget(button, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void CDictionaryDlg::Load() {
    std::vector<DictionaryEntry> entries;
    bool damaged = false;
    switch (LoadDictionary(file_, entries, &damaged)) {
    case DictionaryLoadStatus::Missing:
        break;
    case DictionaryLoadStatus::Unreadable:
        mayWrite_ = false;
        loadReport_ = QString("The dictionary %1 cannot be read. It is left as it is: changes "
                              "made in this window are not saved.")
                          .arg(FileName(file_));
        break;
    case DictionaryLoadStatus::Loaded:
        if (damaged) {
            mayWrite_ = false;
            loadReport_ = QString("The dictionary %1 is damaged: the translations after the "
                                  "last whole one cannot be read. The file is left as it is: "
                                  "changes made in this window are not saved.")
                              .arg(FileName(file_));
        }
        break;
    }
    for (const DictionaryEntry& entry : entries)
        AppendRow(entry);
}

void CDictionaryDlg::AppendRow(const DictionaryEntry& entry) {
    list_->AddRow({QString::fromStdString(EnglishToUtf8(entry.english)),
                   HebrewDrawingText(DrawnHebrew(entry))},
                  QVariant::fromValue(entry));
}

CHebInputWnd* CDictionaryDlg::SendTarget() const {
    return sendTarget_;
}

std::vector<DictionaryEntry> CDictionaryDlg::Entries() const {
    std::vector<DictionaryEntry> entries;
    entries.reserve(list_->RowCount());
    for (int row = 0; row < list_->RowCount(); ++row)
        entries.push_back(list_->RowData(row).value<DictionaryEntry>());
    return entries;
}

void CDictionaryDlg::AddTranslation() {
    const std::string drawn = hebrew_->Text();
    hebrew_->Clear();
    const std::string english = Utf8ToEnglish(english_->text().toStdString());
    english_->clear();
    english_->setFocus();
    AppendRow(MakeDictionaryEntry(english, drawn));
    changed_ = true;
}

void CDictionaryDlg::DeleteTranslation() {
    const int row = list_->FocusRow();
    if (row < 0)
        return;
    list_->RemoveRow(row);
    changed_ = true;
}

void CDictionaryDlg::SendToWindow() {
    const int row = list_->FocusRow();
    if (row < 0 || !sendTarget_)
        return;
    sendTarget_->SetText(SendToWindowText(list_->RowData(row).value<DictionaryEntry>()));
    // SendOk gives the target the focus first, as a user pressing Enter there would.
    sendTarget_->SendOk();
    activateWindow();
    list_->setFocus();
}

void CDictionaryDlg::SortByColumn(int column) {
    const DictionaryColumn key = column == 0 ? DictionaryColumn::English : DictionaryColumn::Hebrew;
    list_->SortRows([key](const QVariant& a, const QVariant& b) {
        return DictionarySortKey(a.value<DictionaryEntry>(), key) <
               DictionarySortKey(b.value<DictionaryEntry>(), key);
    });
    // The file keeps the list's order.
    changed_ = true;
}

void CDictionaryDlg::AppendImported(const std::vector<DictionaryEntry>& entries) {
    std::vector<DictionaryEntry> listed = Entries();
    const std::size_t before = listed.size();
    if (AppendNewEntries(listed, entries) == 0)
        return;
    for (std::size_t i = before; i < listed.size(); ++i)
        AppendRow(listed[i]);
    changed_ = true;
}

bool CDictionaryDlg::SaveIfChanged() {
    if (!changed_ || !mayWrite_)
        return true;
    std::string error;
    if (!SaveDictionary(file_, Entries(), &error)) {
        // The user decides: keep the window open (and the program running) to make room or
        // fix the folder, or give up this session's changes. Never a window that cannot close.
        const QString question =
            QString("The dictionary could not be saved to %1: %2\n\n"
                    "Close it without saving your changes?")
                .arg(QString::fromStdString(file_.string()), QString::fromStdString(error));
        return AskYesNo(this, question);
    }
    changed_ = false;
    return true;
}

void CDictionaryDlg::reject() {
    close();
}

bool CDictionaryDlg::event(QEvent* event) {
    // A tool window keeps its main window active too, so the main window's search window
    // takes the slot again during the same activation: the dictionary takes it after that.
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &CDictionaryDlg::OnActivation, Qt::QueuedConnection);
    else if (event->type() == QEvent::WindowDeactivate)
        OnActivation();
    return QDialog::event(event);
}

void CDictionaryDlg::OnActivation() {
    if (!activeSlot_)
        return;
    if (*activeSlot_ && *activeSlot_ != hebrew_)
        sendTarget_ = *activeSlot_;
    *activeSlot_ = hebrew_;
}

void CDictionaryDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        AddTranslation();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDictionaryDlg::closeEvent(QCloseEvent* event) {
    if (!SaveIfChanged()) {
        event->ignore();
        return;
    }
    // Not QDialog's own close handling: it would call reject(), which closes the window.
    event->accept();
}

} // namespace tavlon::gui
