#pragma once
// Forms: top-level windows built from a form description, a table of components with their
// sizes, captions, hints and the names of the handlers their events call.
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

enum TComponentKind { ckImage, ckPaintBox, ckPanel, ckImageList, ckTimer, ckLabel, ckButton, ckEdit, ckListBox };

// An event of a component or of the form, e.g. {"OnClick", "PlayButtonClick"}.
struct TEventBinding {
    std::string Event;
    std::string Handler;
};

// Written with designated initializers, naming only what differs from the defaults.
struct TComponentDescription {
    TComponentKind Kind = ckImage;
    std::string Name;
    std::string Parent;  // a panel of the form; empty for the form itself
    int Left = 0;
    int Top = 0;
    int Width = 0;       // image lists: the frame size
    int Height = 0;
    std::string Hint;
    TAlign Align = alNone;
    bool Visible = true;
    bool Enabled = true;     // timers
    int Interval = 1000;     // timers
    TColor Color = clBlack;  // panels
    std::string Caption;     // labels, buttons; the text of edit boxes
    bool MultiSelect = false;  // list boxes
    std::vector<TEventBinding> Events;
};

struct TFormDescription {
    std::string Name;
    std::string Caption;
    int Left = 0;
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
    template <class F> void Handler(const std::string& name, void (F::*handler)(QObject*, char&))
    {
        F* self = static_cast<F*>(&form_);
        Add(name, TKeyPressEvent([self, handler](QObject* s, char& key) { (self->*handler)(s, key); }));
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

    using THandler = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent, TKeyPressEvent>;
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
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }
    bool Active() const { return isActiveWindow(); }
    std::string Caption() const { return windowTitle().toStdString(); }

    // Stays above other windows, or not; a visible window stays visible and in place.
    void SetStayOnTop(bool onTop);
    bool StayOnTop() const;

    QObject* FindComponent(const std::string& name) const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

protected:
    // The form's component fields and handlers, given to the binder.
    virtual void Bind(TFormBinder& binder) {}

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildComponents();
    void BindEvents(const TFormBinder& binder);
    void Fire(const TNotifyEvent& event);

    TFormDescription description_;
    std::map<std::string, QObject*> components_;
};
