#include "platform/ui/StdCtrls.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Q(const std::string& text)
{
    return DisplayString(text);
}

// Lays the widget over the whole control.
template <class W>
W* Fill(TControl* control, W* widget)
{
    auto* layout = new QVBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    // The control's size is set from outside; the layout stretches the widget to it and puts no
    // limits of its own on the control.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // The widgets arrive without a parent; this makes the control their parent and so their owner.
    layout->addWidget(widget);
    return widget;
}

void Fire(const TNotifyEvent& event, QObject* sender)
{
    if (event)
        RunHandler([&] { event(sender); });
}

// A horizontal slider keyed as the platform's track bar: Left, Up, PageUp and the wheel turned
// away move toward the minimum; Right, Down, PageDown and the wheel turned back toward the maximum.
class TTrackBarSlider : public QSlider {
public:
    TTrackBarSlider() : QSlider(Qt::Horizontal) { setInvertedControls(true); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
        case Qt::Key_Right:
        case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
        case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
        case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
        default: return QSlider::keyPressEvent(event);
        }
        event->accept();
    }
};

// The index just past COUNT characters of TEXT from FROM, or the text's end: a surrogate pair is
// one character.
qsizetype AfterCharacters(const QString& text, qsizetype from, qsizetype count)
{
    qsizetype i = from;
    for (; i < text.size() && count > 0; --count)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return i;
}

qsizetype CharacterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++count)
        i = AfterCharacters(text, i, 1);
    return count;
}

} // namespace

// An edit box's length limit in characters, where QLineEdit's counts UTF-16 units and so may
// split a character. A change past the limit is refused; when it put in more than one character,
// as many of them as fit go in in its place.
class TCharacterLimit : public QValidator {
public:
    explicit TCharacterLimit(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    int Limit = 0;

    State validate(QString& input, int&) const override
    {
        if (Limit <= 0 || CharacterCount(input) <= Limit) {
            last_ = input;
            return Acceptable;
        }
        // What the change put in: what lies between the start and the end it kept of the last
        // text, neither of them splitting a character.
        const qsizetype common = std::min(input.size(), last_.size());
        qsizetype head = 0, tail = 0;
        while (head < common && input[head] == last_[head])
            ++head;
        if (head > 0 && input[head - 1].isHighSurrogate())
            --head;
        while (head + tail < common && input[input.size() - 1 - tail] == last_[last_.size() - 1 - tail])
            ++tail;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate())
            --tail;
        const QString inserted = input.mid(head, input.size() - head - tail);
        const qsizetype room = Limit - CharacterCount(input.left(head)) - CharacterCount(input.right(tail));
        const QString fitting = inserted.left(AfterCharacters(inserted, 0, std::max<qsizetype>(room, 0)));
        if (!fitting.isEmpty())
            QTimer::singleShot(0, edit_, [edit = edit_, fitting] { edit->insert(fitting); });
        return Invalid;
    }
    // The first Limit characters of TEXT.
    QString Fitted(const QString& text) const
    {
        return Limit > 0 ? text.left(AfterCharacters(text, 0, Limit)) : text;
    }

private:
    QLineEdit* edit_;
    mutable QString last_;
};

TLabel::TLabel(QWidget* parent) : TControl(parent), label_(Fill(this, new QLabel))
{
}

std::string TLabel::Caption() const { return label_->text().toStdString(); }

void TLabel::SetCaption(const std::string& caption) { label_->setText(Q(caption)); }

int TLabel::CaptionWidth() const { return label_->sizeHint().width(); }

// Called from the derived constructors, because the base is built before the widget exists.
// SetColor uses widget_, so that is set first.
void TEntryControl::Adopt(QWidget* widget)
{
    widget_ = widget;
    widget->installEventFilter(this);
    SetColor(color_);
}

void TEntryControl::SetColor(TColor color)
{
    color_ = color;
    QPalette palette = widget_->palette();
    // With all three groups set, the colour also holds in an inactive window and in a disabled
    // control, which DisableEdit and the like depend on.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, ColorToQColor(color));
    widget_->setPalette(palette);
}

bool TEntryControl::eventFilter(QObject* watched, QEvent* event)
{
    // The inner widget has the focus, not this control, hence the filter. OnExit runs before the
    // widget handles the event, and also when the user switches to another window.
    if (watched == widget_ && event->type() == QEvent::FocusOut)
        Fire(OnExit, this);
    return TControl::eventFilter(watched, event);
}

TEdit::TEdit(QWidget* parent)
    : TEntryControl(parent), edit_(Fill(this, new QLineEdit)), limit_(new TCharacterLimit(edit_))
{
    Adopt(edit_);
    edit_->setValidator(limit_);
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this] { Fire(OnChange, this); });
}

bool TEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress && OnKeyPress) {
        char key = KeyPressCharOf(*static_cast<QKeyEvent*>(event));
        if (key != 0) {
            RunHandler([&] { OnKeyPress(this, key); });
            if (key == 0)
                return true;
        }
    }
    return TEntryControl::eventFilter(watched, event);
}

std::string TEdit::Text() const { return edit_->text().toStdString(); }

void TEdit::SetText(const std::string& text)
{
    edit_->setText(limit_->Fitted(Q(text)));
    edit_->setModified(false);
}

int TEdit::MaxLength() const { return limit_->Limit; }

void TEdit::SetMaxLength(int length) { limit_->Limit = std::max(length, 0); }

bool TEdit::ReadOnly() const { return edit_->isReadOnly(); }

void TEdit::SetReadOnly(bool readOnly) { edit_->setReadOnly(readOnly); }

bool TEdit::Modified() const { return edit_->isModified(); }

TMemo::TMemo(QWidget* parent) : TEntryControl(parent), memo_(Fill(this, new QPlainTextEdit))
{
    Adopt(memo_);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The signal comes for changes by code too; settingText_ marks those made by SetLines, so that
    // they do not count as modifications.
    QObject::connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_)
            modified_ = true;
    });
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const QString text = memo_->toPlainText();
    // Splitting an empty text would give one empty line, where an empty memo is to have none.
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts.push_back(Q(line));
    settingText_ = true;
    memo_->setPlainText(texts.join('\n'));
    settingText_ = false;
    modified_ = false;
}

// The last line gets a line end too: lines a and b give "a\r\nb\r\n", and an empty memo gives an
// empty string.
std::string TMemo::Text() const
{
    std::string text;
    for (const std::string& line : Lines())
        text += line + "\r\n";
    return text;
}

bool TMemo::ReadOnly() const { return memo_->isReadOnly(); }

void TMemo::SetReadOnly(bool readOnly) { memo_->setReadOnly(readOnly); }

void TMemo::SetVerticalScrollBar(bool shown)
{
    memo_->setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

TComboBox::TComboBox(QWidget* parent, TComboBoxStyle style)
    : TEntryControl(parent), combo_(Fill(this, new QComboBox)), style_(style)
{
    Adopt(combo_);
    combo_->setEditable(style == csDropDown);
    // Pressing Return in the edit field does not add the typed text to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // Qt emits activated for a choice by the user, even of the entry that was already current, so
    // both handlers may run with ItemIndex unchanged.
    QObject::connect(combo_, &QComboBox::activated, this, [this] {
        Fire(OnSelect, this);
        Fire(OnChange, this);
    });
    // Only an editable box has a line edit; for the other style lineEdit() is null. textEdited
    // reports typing but not texts set by code.
    if (style == csDropDown)
        QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { Fire(OnChange, this); });
}

std::vector<std::string> TComboBox::Items() const
{
    std::vector<std::string> items;
    for (int i = 0; i < combo_->count(); ++i)
        items.push_back(combo_->itemText(i).toStdString());
    return items;
}

void TComboBox::SetItems(const std::vector<std::string>& items)
{
    const QString text = combo_->currentText();
    const QSignalBlocker blocker(combo_);
    combo_->clear();
    for (const std::string& item : items)
        combo_->addItem(Q(item));
    // Adding to an empty box makes the first entry current, which is undone here. This also clears
    // the edit field, so the saved text goes back afterwards.
    combo_->setCurrentIndex(-1);
    if (style_ == csDropDown)
        combo_->setEditText(text);
}

int TComboBox::Count() const { return combo_->count(); }

int TComboBox::ItemIndex() const { return combo_->currentIndex(); }

void TComboBox::SetItemIndex(int index)
{
    const QSignalBlocker blocker(combo_);
    combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

std::string TComboBox::Text() const { return combo_->currentText().toStdString(); }

void TComboBox::SetText(const std::string& text)
{
    const QSignalBlocker blocker(combo_);
    // A box without an edit field can show only its own entries: a text equal to none of them
    // gives -1, which clears the choice.
    if (style_ == csDropDown)
        combo_->setEditText(Q(text));
    else
        combo_->setCurrentIndex(combo_->findText(Q(text), Qt::MatchExactly));
}

TCheckBox::TCheckBox(QWidget* parent) : TControl(parent), box_(Fill(this, new QCheckBox))
{
    // Runs for SetChecked as well as for the user, but only when the state really changes.
    QObject::connect(box_, &QCheckBox::toggled, this, [this] { Fire(OnClick, this); });
}

std::string TCheckBox::Caption() const { return box_->text().toStdString(); }

void TCheckBox::SetCaption(const std::string& caption) { box_->setText(Q(caption)); }

bool TCheckBox::Checked() const { return box_->isChecked(); }

void TCheckBox::SetChecked(bool checked) { box_->setChecked(checked); }

TButton::TButton(QWidget* parent) : TControl(parent), button_(Fill(this, new QPushButton))
{
    // In a dialog an auto-default button takes over Return while it has the focus; without that,
    // Return stays with the button chosen by SetDefault.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, this, [this] {
        Fire(OnClick, this);
        // Read after OnClick has returned, so the handler finishes its work before the form gets
        // its result. In a window that is not a TForm the result is dropped.
        if (modalResult_ != mrNone)
            if (auto* form = dynamic_cast<TForm*>(window()))
                form->SetModalResult(modalResult_);
    });
}

std::string TButton::Caption() const { return button_->text().toStdString(); }

void TButton::SetCaption(const std::string& caption) { button_->setText(Q(caption)); }

void TButton::SetDefault(bool isDefault) { button_->setDefault(isDefault); }

void TButton::Click()
{
    if (isEnabled())
        button_->click();
}

TGroupBox::TGroupBox(QWidget* parent) : TControl(parent), box_(Fill(this, new QGroupBox))
{
}

std::string TGroupBox::Caption() const { return box_->title().toStdString(); }

void TGroupBox::SetCaption(const std::string& caption) { box_->setTitle(Q(caption)); }

TStatusBar::TStatusBar(QWidget* parent) : TControl(parent), label_(Fill(this, new QLabel))
{
    label_->setFrameShape(QFrame::StyledPanel);
    label_->setFrameShadow(QFrame::Sunken);
}

std::string TStatusBar::SimpleText() const { return label_->text().toStdString(); }

void TStatusBar::SetSimpleText(const std::string& text) { label_->setText(Q(text)); }

TTabSheet::TTabSheet(QWidget* parent) : TControl(parent), pageControl_(dynamic_cast<TPageControl*>(parent))
{
    // The cast gives null for any other parent. Throwing here lets the methods below use
    // pageControl_ without a test.
    if (!pageControl_)
        throw EFormDescriptionError("a tab sheet belongs on a page control");
    pageControl_->AddPage(this);
}

void TTabSheet::SetCaption(const std::string& caption)
{
    caption_ = caption;
    pageControl_->CaptionChanged(this);
}

void TTabSheet::setVisible(bool visible)
{
    // A request to show a sheet that is not the active page hides it instead, so no caller can
    // bring up two sheets at once.
    TControl::setVisible(visible && pageControl_->ActivePage() == this);
}

namespace {

// Tabs as wide as the platform's, the caption with 6 pixels on either side, narrowed down to 2
// when that keeps every tab of the bar in view.
class TTabStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric != PM_TabBarTabHSpace)
            return QProxyStyle::pixelMetric(metric, option, widget);
        const auto* bar = qobject_cast<const QTabBar*>(widget);
        if (!bar || bar->count() == 0)
            return 12;
        int captions = 0;
        for (int i = 0; i < bar->count(); ++i)
            captions += bar->fontMetrics().horizontalAdvance(bar->tabText(i));
        // A pixel a tab kept back for the style's rounding of the captions.
        return std::clamp((bar->width() - captions) / bar->count() - 1, 4, 12);
    }
};

} // namespace

TPageControl::TPageControl(QWidget* parent) : TControl(parent), bar_(new QTabBar(this))
{
    static TTabStyle* const tabStyle = new TTabStyle;  // shared by every tab bar, for the whole run
    bar_->setStyle(tabStyle);
    bar_->setDrawBase(true);
    // A click, a key or a wheel turn on the tabs changes the page.
    QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int index) { SetActivePage(Page(index)); });
}

TTabSheet* TPageControl::Page(int index) const
{
    // Null for an index outside the list, so ActivePage is null while there are no sheets.
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

TTabSheet* TPageControl::ActivePage() const { return Page(active_); }

void TPageControl::SetActivePage(TTabSheet* page)
{
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    // Null and sheets of another page control are not in the list and change nothing. The test
    // also ends the nested call that comes when setCurrentIndex below makes the bar emit
    // currentChanged.
    if (found == pages_.end() || page == ActivePage())
        return;
    TTabSheet* previous = ActivePage();
    // Set before the bar and the sheets are touched: the nested call and TTabSheet::setVisible
    // both compare with ActivePage. Going from sheet 0 to 2 then hides 0, runs its OnHide, shows 2
    // and runs its OnShow.
    active_ = static_cast<int>(found - pages_.begin());
    bar_->setCurrentIndex(active_);
    if (previous) {
        previous->setVisible(false);
        Fire(previous->OnHide, previous);
    }
    page->setVisible(true);
    Fire(page->OnShow, page);
}

void TPageControl::AddPage(TTabSheet* page)
{
    // The first addTab emits currentChanged(0) at once. With the sheet listed and active_ at 0 by
    // then, SetActivePage finds nothing to do, and OnShow does not run.
    pages_.push_back(page);
    if (active_ < 0)
        active_ = 0;
    bar_->addTab(QString());
    Layout();
    page->setVisible(true);
}

void TPageControl::CaptionChanged(TTabSheet* page)
{
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    // AddPage adds to the list and the bar together, so a sheet's place in pages_ is its tab's
    // index.
    bar_->setTabText(static_cast<int>(found - pages_.begin()), Q(page->Caption()));
    Layout();
}

void TPageControl::Layout()
{
    // The bar gets the height it asks for and the sheets the rest: in a control 200 high, a bar of
    // 24 leaves 176. A control lower than the bar gives sheets of height 0, not a negative one.
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, Width(), barHeight);
    for (TTabSheet* page : pages_)
        page->setGeometry(0, barHeight, Width(), std::max(Height() - barHeight, 0));
}

void TPageControl::Resized()
{
    Layout();
}

void TPageControl::showEvent(QShowEvent* event)
{
    TControl::showEvent(event);
    Layout();  // the form description sizes its sheets after they were placed
}

TTrackBar::TTrackBar(QWidget* parent) : TControl(parent), slider_(Fill(this, new TTrackBarSlider))
{
    slider_->setTickPosition(QSlider::TicksBelow);
    QObject::connect(slider_, &QSlider::valueChanged, this, [this] { Fire(OnChange, this); });
}

int TTrackBar::Min() const { return slider_->minimum(); }

int TTrackBar::Max() const { return slider_->maximum(); }

// A position outside the new range is moved into it, which runs OnChange: at 8, a change to 0 to 5
// gives 5.
void TTrackBar::SetRange(int min, int max) { slider_->setRange(min, max); }

int TTrackBar::Position() const { return slider_->value(); }

void TTrackBar::SetPosition(int position) { slider_->setValue(position); }

void TTrackBar::SetFrequency(int frequency) { slider_->setTickInterval(frequency); }

int TTrackBar::LineSize() const { return slider_->singleStep(); }

void TTrackBar::SetLineSize(int size) { slider_->setSingleStep(size); }

int TTrackBar::PageSize() const { return slider_->pageStep(); }

void TTrackBar::SetPageSize(int size) { slider_->setPageStep(size); }

namespace {

template <class C>
void SetEntryEnabled(C& control, bool enabled)
{
    control.SetEnabled(enabled);
    // The colour is replaced, not remembered: enabling gives clWindow whatever colour the control
    // had before.
    control.SetColor(enabled ? clWindow : clInactiveCaptionText);
}

} // namespace

void EnableEdit(TEdit& edit) { SetEntryEnabled(edit, true); }
void DisableEdit(TEdit& edit) { SetEntryEnabled(edit, false); }
void EnableComboBox(TComboBox& box) { SetEntryEnabled(box, true); }
void DisableComboBox(TComboBox& box) { SetEntryEnabled(box, false); }
void EnableMemo(TMemo& memo) { SetEntryEnabled(memo, true); }
void DisableMemo(TMemo& memo) { SetEntryEnabled(memo, false); }
