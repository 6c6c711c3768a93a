#pragma once
// Forms: top-level windows built from a form description, a table of components with their
// sizes, captions, hints and the names of the handlers their events call.
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowPlacement.h"

#include <QPointer>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

enum TComponentKind {
    ckImage, ckPaintBox, ckPanel, ckImageList, ckTimer,
    // standard controls
    ckLabel, ckEdit, ckMemo, ckComboBox, ckCheckBox, ckButton, ckListBox, ckGroupBox, ckStatusBar,
    ckPageControl, ckTabSheet, ckTrackBar,
};

// An event of a component or of the form, e.g. {"OnClick", "PlayButtonClick"}.
struct TEventBinding {
    std::string Event;
    std::string Handler;
};

// Written with designated initializers, naming only what differs from the defaults.
struct TComponentDescription {
    TComponentKind Kind = ckImage;
    std::string Name;
    std::string Parent;  // a panel, group box, page control or tab sheet; empty for the form
    int Left = 0;
    int Top = 0;
    int Width = 0;       // image lists: the frame size
    int Height = 0;
    // The caption of labels, buttons, check boxes, group boxes and tab sheets; the text of
    // edit boxes, combo boxes and status bars.
    std::string Caption;
    std::string Hint;
    TAlign Align = alNone;
    bool Visible = true;
    bool Enabled = true;     // timers and standard controls
    int Interval = 1000;     // timers
    TColor Color = clBlack;  // panels
    std::vector<std::string> Items;  // combo boxes, list boxes; the lines of memos
    int MaxLength = 0;               // edit boxes; 0: no limit
    bool ReadOnly = false;           // edit boxes, memos
    bool DropDownList = false;       // combo boxes: a choice from the list only
    bool VerticalScrollBar = false;  // memos
    bool MultiSelect = false;        // list boxes
    bool Default = false;            // buttons
    TModalResult ModalResult = mrNone;  // buttons
    int Min = 0;                     // track bars
    int Max = 10;
    int Position = 0;
    int LineSize = 1;                // track bars: the arrow keys' step
    int PageSize = 2;                // track bars: the step of PageUp and PageDown
    std::vector<TEventBinding> Events;
};

// Where a form appears: at Left and Top, centred on the screen at every show, or where the
// window manager puts it.
enum TPosition { poDesigned, poScreenCenter, poDefault };

struct TFormDescription {
    std::string Name;
    std::string Caption;
    TPosition Position = poDesigned;
    int Left = 0;  // poDesigned only
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Borderless = true;
    std::vector<TEventBinding> Events;  // OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate
    std::vector<TComponentDescription> Components;
};

// A form's programming error: a description naming a missing handler, a component that is
// not there, an event a component does not have.
class EFormDescriptionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class QEventLoop;
class TForm;

// Hands a form's handlers (by name) and its component fields to the form while it is built.
class TFormBinder {
public:
    explicit TFormBinder(TForm& form) : form_(form) {}

    template <class F> void Handler(const std::string& name, void (F::*handler)(QObject*))
    {
        F* self = static_cast<F*>(&form_);
        Add(name, TNotifyEvent([self, handler](QObject* s) { (self->*handler)(s); }));
    }
    template <class F> void Handler(const std::string& name, void (F::*handler)(QObject*, TMouseButton, TShiftState, int, int))
    {
        F* self = static_cast<F*>(&form_);
        Add(name, TMouseEvent([self, handler](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            (self->*handler)(s, b, sh, x, y);
        }));
    }
    template <class F> void Handler(const std::string& name, void (F::*handler)(QObject*, TShiftState, int, int))
    {
        F* self = static_cast<F*>(&form_);
        Add(name, TMouseMoveEvent([self, handler](QObject* s, TShiftState sh, int x, int y) { (self->*handler)(s, sh, x, y); }));
    }
    // Sets the field to the component of that name and kind, or throws.
    template <class T> void Component(const std::string& name, T*& field)
    {
        field = dynamic_cast<T*>(Find(name));
        if (!field)
            throw EFormDescriptionError("no component " + name + " of that kind");
    }

    using THandler = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent>;
    const THandler& Lookup(const std::string& name) const;

private:
    void Add(const std::string& name, THandler handler);
    QObject* Find(const std::string& name) const;

    TForm& form_;
    std::map<std::string, THandler> handlers_;
};

// A top-level window. Create() builds it: the components of the description, the form's
// Bind (component fields, handlers), the event bindings, then OnCreate. Free() destroys it:
// a visible form is hidden first (OnHide), then OnDestroy, then the object goes.
// OnShow and OnHide follow the program's own show and hide only; minimising and restoring
// are neither.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(TFormDescription description);

    void Create();
    void Free();

    std::string Name() const { return objectName().toStdString(); }
    int Left() const { return geometry().x(); }
    int Top() const { return geometry().y(); }
    int Width() const { return geometry().width(); }
    int Height() const { return geometry().height(); }
    void SetBounds(int left, int top, int width, int height);
    // A new size keeps the place, also one the window manager is still to choose.
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }
    bool Active() const { return isActiveWindow(); }
    std::string Caption() const { return windowTitle().toStdString(); }

    // Makes the form one of OWNER's windows: it has no taskbar entry of its own, and while it
    // is shown it is minimised and restored with its owner. Called before the form is shown.
    void SetOwner(TForm& owner);

    // Stays above other windows, or not; a visible window stays visible and in place.
    void SetStayOnTop(bool onTop);
    bool StayOnTop() const;

    QObject* FindComponent(const std::string& name) const;

    // Shows the form modally and returns the result it was closed with; closing it by its
    // frame, or hiding it, gives mrCancel, and so does a form whose modal loop still runs.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    // A result other than mrNone closes a modal form.
    void SetModalResult(TModalResult result);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

protected:
    // The form's component fields and handlers, given to the binder.
    virtual void Bind(TFormBinder& binder) {}

    void setVisible(bool visible) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void BuildComponents();
    void BindEvents(const TFormBinder& binder);
    void Fire(const TNotifyEvent& event);

    void BindDefaultButton(TButton& button);
    void EndModal(TModalResult result);
    void SetSize(int width, int height);
    // Framed forms keep the size the program gives them.
    void Resize(int width, int height);

    TFormDescription description_;
    std::map<std::string, QObject*> components_;
    TModalResult modalResult_ = mrNone;
    QEventLoop* modalLoop_ = nullptr;
    QPointer<TForm> owner_;
    TOpener opener_;
    TFramePlacement placement_;
    bool shownBefore_ = false;
    std::vector<QPointer<TForm>> owned_;
};
