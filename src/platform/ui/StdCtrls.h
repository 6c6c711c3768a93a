#pragma once
// The standard controls of the dialogs over Qt's widgets: labels, edit boxes, memos, combo
// boxes, check boxes, buttons, group boxes, status bars, page controls with their tab sheets
// and track bars. Each is a TControl holding one Qt widget that fills it. Setting a value from
// code runs the same change handler as the user's input, except where noted.
#include "platform/ui/Controls.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabBar;

// The system colours of an enabled and of a disabled entry field, and of a dialog's face.
constexpr TColor clWindow = 0xFFFFFF;
constexpr TColor clInactiveCaptionText = 0xC8D0D4;
constexpr TColor clBtnFace = 0xC8D0D4;

using TKeyPressEvent = std::function<void(QObject* Sender, char& Key)>;

// The result a modal form closes with.
enum TModalResult { mrNone, mrOK, mrCancel };

class TLabel : public TControl {
public:
    explicit TLabel(QWidget* parent);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // The width the caption needs.
    int CaptionWidth() const;

private:
    QLabel* label_;
};

// Tracks the colour of an entry field's background.
class TEntryControl : public TControl {
public:
    using TControl::TControl;
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    // Focus left the control.
    TNotifyEvent OnExit;

protected:
    void Adopt(QWidget* widget);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_ = nullptr;
    TColor color_ = clWindow;
};

class TEdit : public TEntryControl {
public:
    explicit TEdit(QWidget* parent);
    std::string Text() const;
    void SetText(const std::string& text);  // clears Modified
    int MaxLength() const;                  // in characters; 0: no limit
    void SetMaxLength(int length);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // The user changed the text since it was last set from code.
    bool Modified() const;
    QLineEdit* Widget() const { return edit_; }

    TNotifyEvent OnChange;
    // A key press that types a character; a handler that sets it to 0 keeps the key from the box.
    TKeyPressEvent OnKeyPress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    class TCharacterLimit* limit_;
};

class TMemo : public TEntryControl {
public:
    explicit TMemo(QWidget* parent);
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);  // clears Modified
    void Clear() { SetLines({}); }
    // The lines, each followed by CR LF.
    std::string Text() const;
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    void SetVerticalScrollBar(bool shown);
    bool Modified() const { return modified_; }
    QPlainTextEdit* Widget() const { return memo_; }

private:
    QPlainTextEdit* memo_;
    bool modified_ = false;
    bool settingText_ = false;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TEntryControl {
public:
    TComboBox(QWidget* parent, TComboBoxStyle style);
    TComboBoxStyle Style() const { return style_; }
    std::vector<std::string> Items() const;
    void SetItems(const std::vector<std::string>& items);
    int Count() const;
    // -1 for none; setting it from code runs no handler.
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const;
    void SetText(const std::string& text);
    QComboBox* Widget() const { return combo_; }

    // The user changed the text or the choice.
    TNotifyEvent OnChange;
    // The user chose an item of the list.
    TNotifyEvent OnSelect;

private:
    QComboBox* combo_;
    TComboBoxStyle style_;
};

class TCheckBox : public TControl {
public:
    explicit TCheckBox(QWidget* parent);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Checked() const;
    // A change runs OnClick, whether from code or by the user.
    void SetChecked(bool checked);
    QCheckBox* Widget() const { return box_; }

    TNotifyEvent OnClick;

private:
    QCheckBox* box_;
};

class TButton : public TControl {
public:
    explicit TButton(QWidget* parent);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void SetDefault(bool isDefault);
    // A result other than mrNone closes the button's form with it after OnClick.
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    // As a click by the user, when enabled.
    void Click();
    QPushButton* Widget() const { return button_; }

    TNotifyEvent OnClick;

private:
    QPushButton* button_;
    TModalResult modalResult_ = mrNone;
};

// A framed box with a caption; its controls sit inside it.
class TGroupBox : public TControl {
public:
    explicit TGroupBox(QWidget* parent);
    std::string Caption() const;
    void SetCaption(const std::string& caption);

private:
    QGroupBox* box_;
};

// One text across the whole width of the bar.
class TStatusBar : public TControl {
public:
    explicit TStatusBar(QWidget* parent);
    std::string SimpleText() const;
    void SetSimpleText(const std::string& text);

private:
    QLabel* label_;
};

class TPageControl;

// A page of a page control; only the active page is shown.
class TTabSheet : public TControl {
public:
    explicit TTabSheet(QWidget* parent);
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TPageControl* PageControl() const { return pageControl_; }
    void setVisible(bool visible) override;

    // The sheet became the active page.
    TNotifyEvent OnShow;
    // The sheet stopped being the active page (before the new one's OnShow).
    TNotifyEvent OnHide;

private:
    TPageControl* pageControl_;
    std::string caption_;
};

class TPageControl : public TControl {
public:
    explicit TPageControl(QWidget* parent);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Page(int index) const;
    TTabSheet* ActivePage() const;
    // Shows the page and runs its OnShow when it was not the active one.
    void SetActivePage(TTabSheet* page);
    QTabBar* TabBar() const { return bar_; }

protected:
    void Resized() override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    // The tab bar across the top, every sheet below it.
    void Layout();
    void CaptionChanged(TTabSheet* page);

    QTabBar* bar_;
    std::vector<TTabSheet*> pages_;
    int active_ = -1;
};

class TTrackBar : public TControl {
public:
    explicit TTrackBar(QWidget* parent);
    int Min() const;
    int Max() const;
    void SetRange(int min, int max);
    int Position() const;
    // A change runs OnChange, whether from code or by the user.
    void SetPosition(int position);
    // A tick mark every FREQUENCY steps.
    void SetFrequency(int frequency);
    // The step of the arrow keys, and that of PageUp, PageDown and a click beside the thumb.
    int LineSize() const;
    void SetLineSize(int size);
    int PageSize() const;
    void SetPageSize(int size);
    QSlider* Widget() const { return slider_; }

    TNotifyEvent OnChange;

private:
    QSlider* slider_;
};

// The edit-control helpers of the dialogs: enabled with the window colour, or disabled with
// the inactive caption text colour.
void EnableEdit(TEdit& edit);
void DisableEdit(TEdit& edit);
void EnableComboBox(TComboBox& box);
void DisableComboBox(TComboBox& box);
void EnableMemo(TMemo& memo);
void DisableMemo(TMemo& memo);
