/*
 * Turns a form description into a live Qt window and runs its events. Create builds the components
 * in table order, lets the derived form name its fields and handlers through a TFormBinder, and
 * then copies those handlers into the event members. From then on Qt's show, hide, close,
 * activation and state events are turned into the form's notify events, which go out through Fire.
 * Showing and hiding share the setVisible override, and modal runs share modalLoop_ and
 * modalResult_, so a hide from any side also ends a modal run. Errors in a description surface as
 * EFormDescriptionError while the form is being built.
 */
#include "platform/ui/Forms.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QWindowStateChangeEvent>
#include <QWindow>

namespace {

// Fetches the handler a binding names, as the signature the event needs. The variant remembers
// which signature was registered, so a TMouseEvent handler named for OnClick throws here, while
// the form is built, and not at the first click. The reference points into the binder's map.
template <class E> const E& HandlerOf(const TFormBinder& binder, const TEventBinding& binding)
{
    const TFormBinder::THandler& handler = binder.Lookup(binding.Handler);
    if (!std::holds_alternative<E>(handler))
        throw EFormDescriptionError(binding.Handler + " does not fit " + binding.Event);
    return std::get<E>(handler);
}

// The notify events of the standard controls, by name; nullptr when the control has none.
TNotifyEvent* StandardControlEvent(TControl* control, const std::string& event)
{
    // A control whose event is not OnExit goes on to the tests below, so OnExit can be settled
    // here for every TEntryControl and the other events by the more specific kind.
    if (auto* entry = dynamic_cast<TEntryControl*>(control); entry && event == "OnExit")
        return &entry->OnExit;
    if (auto* edit = dynamic_cast<TEdit*>(control); edit && event == "OnChange")
        return &edit->OnChange;
    if (auto* combo = dynamic_cast<TComboBox*>(control))
        return event == "OnChange" ? &combo->OnChange : event == "OnSelect" ? &combo->OnSelect : nullptr;
    if (auto* box = dynamic_cast<TCheckBox*>(control); box && event == "OnClick")
        return &box->OnClick;
    if (auto* button = dynamic_cast<TButton*>(control); button && event == "OnClick")
        return &button->OnClick;
    if (auto* sheet = dynamic_cast<TTabSheet*>(control))
        return event == "OnShow" ? &sheet->OnShow : event == "OnHide" ? &sheet->OnHide : nullptr;
    if (auto* bar = dynamic_cast<TTrackBar*>(control); bar && event == "OnChange")
        return &bar->OnChange;
    return nullptr;
}

// A standard control of the description, with its settings.
TControl* CreateStandardControl(const TComponentDescription& d, QWidget* parent)
{
    // Events are bound after all components exist, so the initial texts, items and positions set
    // here reach no handler of the form.
    switch (d.Kind) {
    case ckLabel: {
        auto* label = new TLabel(parent);
        label->SetCaption(d.Caption);
        return label;
    }
    case ckEdit: {
        auto* edit = new TEdit(parent);
        edit->SetMaxLength(d.MaxLength);
        edit->SetReadOnly(d.ReadOnly);
        edit->SetText(d.Caption);
        edit->SetEnabled(d.Enabled);
        return edit;
    }
    case ckMemo: {
        auto* memo = new TMemo(parent);
        memo->SetLines(d.Items);
        memo->SetReadOnly(d.ReadOnly);
        memo->SetVerticalScrollBar(d.VerticalScrollBar);
        return memo;
    }
    case ckComboBox: {
        auto* combo = new TComboBox(parent, d.DropDownList ? csDropDownList : csDropDown);
        combo->SetItems(d.Items);
        // An empty caption leaves the text as SetItems left it.
        if (!d.Caption.empty())
            combo->SetText(d.Caption);
        return combo;
    }
    case ckCheckBox: {
        auto* box = new TCheckBox(parent);
        box->SetCaption(d.Caption);
        return box;
    }
    case ckButton: {
        auto* button = new TButton(parent);
        button->SetCaption(d.Caption);
        button->SetDefault(d.Default);
        button->SetModalResult(d.ModalResult);
        return button;
    }
    case ckGroupBox: {
        auto* box = new TGroupBox(parent);
        box->SetCaption(d.Caption);
        return box;
    }
    case ckStatusBar: {
        auto* bar = new TStatusBar(parent);
        bar->SetSimpleText(d.Caption);
        return bar;
    }
    case ckPageControl: return new TPageControl(parent);
    case ckTabSheet: {
        auto* sheet = new TTabSheet(parent);
        sheet->SetCaption(d.Caption);
        return sheet;
    }
    case ckTrackBar: {
        auto* bar = new TTrackBar(parent);
        bar->SetRange(d.Min, d.Max);
        bar->SetPosition(d.Position);
        bar->SetLineSize(d.LineSize);
        bar->SetPageSize(d.PageSize);
        return bar;
    }
    // BuildComponents uses the result without a null test, so a new kind needs a case either here
    // or in its own switch.
    default: return nullptr;
    }
}

// Assigns one handler to the event member it names. Each successful branch returns at once, so
// reaching the end means that the component has no such event.
void BindComponentEvent(QObject* component, const TEventBinding& binding, const TFormBinder& binder)
{
    const std::string& event = binding.Event;
    if (auto* control = dynamic_cast<TControl*>(component)) {
        // The kind's own event comes first: OnClick of a button or check box is settled here, and
        // other controls go on to the general OnClick below.
        if (TNotifyEvent* target = StandardControlEvent(control, event))
            return void(*target = HandlerOf<TNotifyEvent>(binder, binding));
        if (event == "OnClick") return void(control->OnClick = HandlerOf<TNotifyEvent>(binder, binding));
        if (event == "OnDblClick") return void(control->OnDblClick = HandlerOf<TNotifyEvent>(binder, binding));
        if (event == "OnMouseDown") return void(control->OnMouseDown = HandlerOf<TMouseEvent>(binder, binding));
        if (event == "OnMouseUp") return void(control->OnMouseUp = HandlerOf<TMouseEvent>(binder, binding));
        if (event == "OnMouseMove") return void(control->OnMouseMove = HandlerOf<TMouseMoveEvent>(binder, binding));
        if (auto* panel = dynamic_cast<TPanel*>(component); panel && event == "OnResize")
            return void(panel->OnResize = HandlerOf<TNotifyEvent>(binder, binding));
        if (auto* box = dynamic_cast<TPaintBox*>(component); box && event == "OnPaint")
            return void(box->OnPaint = HandlerOf<TNotifyEvent>(binder, binding));
    } else if (auto* list = dynamic_cast<TListBox*>(component); list && (event == "OnClick" || event == "OnDblClick")) {
        // List boxes and timers are looked at after the cast to TControl has failed, so their
        // events need branches of their own.
        return void((event == "OnClick" ? list->OnClick : list->OnDblClick) = HandlerOf<TNotifyEvent>(binder, binding));
    } else if (auto* timer = dynamic_cast<TTimer*>(component); timer && event == "OnTimer") {
        return void(timer->OnTimer = HandlerOf<TNotifyEvent>(binder, binding));
    }
    throw EFormDescriptionError(component->objectName().toStdString() + " has no event " + event);
}

} // namespace

// The reference stays valid while the binder lives, because later additions to a std::map do not
// move its entries.
const TFormBinder::THandler& TFormBinder::Lookup(const std::string& name) const
{
    const auto found = handlers_.find(name);
    if (found == handlers_.end())
        throw EFormDescriptionError("no handler " + name);
    return found->second;
}

// A second handler under the same name replaces the first, so a derived form's Bind can override a
// name its base has registered.
void TFormBinder::Add(const std::string& name, THandler handler)
{
    handlers_[name] = std::move(handler);
}

QObject* TFormBinder::Find(const std::string& name) const
{
    return form_.FindComponent(name);
}

namespace {

// Marks a window that is not mapped as one the taskbar leaves out (X11 only).
void SkipTaskbar(QWidget& window)
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return;
    // The property is written directly, which suits a window that is not mapped yet; once it is
    // mapped, a window manager expects a client message instead. Replacing the property drops
    // other states it held. winId() creates the native window if there is none.
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE"), skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state != XCB_ATOM_NONE && skip != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), state,
                            XCB_ATOM_ATOM, 32, 1, &skip);
}

} // namespace

TForm::TForm(TFormDescription description) : description_(std::move(description))
{
    setWindowFlags(description_.Borderless ? Qt::Window | Qt::FramelessWindowHint : Qt::Window);
    setObjectName(QString::fromStdString(description_.Name));
    setWindowTitle(QString::fromStdString(description_.Caption));
    MapWindowsFontNames();
    setFont(FormFont());
    // Must come before the placing below, which reads the resulting size() back.
    Resize(description_.Width, description_.Height);
    if (description_.Position == poDesigned)  // elsewhere a place set here would bind the window manager
        setGeometry(QRect(QPoint(description_.Left, description_.Top), size()));
}

// Separate from the constructor because Bind is virtual: during construction the derived form's
// override would not be called. The order is fixed too: Bind looks up finished components,
// BindEvents needs the handlers Bind registered, and OnCreate may use both.
void TForm::Create()
{
    BuildComponents();
    // The cast is unchecked, so Default may be set on ckButton entries only.
    for (const TComponentDescription& d : description_.Components)
        if (d.Default)
            BindDefaultButton(*static_cast<TButton*>(components_.at(d.Name)));
    TFormBinder binder(*this);
    Bind(binder);
    BindEvents(binder);
    Fire(OnCreate);
}

// Return and Enter press the default button wherever the focus is in the form, as in a dialog:
// a focused button takes them itself, and a memo keeps them for its lines.
void TForm::BindDefaultButton(TButton& button)
{
    // Qt reports the main Return key and the keypad's Enter as two different keys.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The focus and the button's visibility are looked up at each press, so a default button
        // on a hidden tab sheet does not react.
        connect(shortcut, &QShortcut::activated, this, [this, &button] {
            if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
                focused->click();
            else if (button.isVisible())
                button.Click();
        });
    }
}

// Needs a form created with new, and the caller must not touch it afterwards. Hiding comes first,
// while the derived object is still whole, so that a modal run ends and OnHide fires before
// OnDestroy; inside the destructor the overrides of hideEvent would no longer be reached.
void TForm::Free()
{
    if (Visible())
        hide();
    Fire(OnDestroy);
    delete this;
}

// Creates the components in the order of the description. A parent has to stand before its
// children, because it is looked up among the components made so far.
void TForm::BuildComponents()
{
    for (const TComponentDescription& d : description_.Components) {
        // The check covers empty names too: two unnamed components count as duplicates.
        if (components_.count(d.Name))
            throw EFormDescriptionError("two components named " + d.Name);
        QWidget* parent = this;
        if (!d.Parent.empty()) {
            // The cast yields null both for an unknown name and for a component that is no
            // TControl, such as a timer, so either one is refused as a parent.
            parent = dynamic_cast<TControl*>(FindComponent(d.Parent));
            if (!parent)
                throw EFormDescriptionError("no parent " + d.Parent + " for " + d.Name);
        }
        QObject* component = nullptr;
        TControl* control = nullptr;
        switch (d.Kind) {
        case ckImage: component = control = new TImage(parent); break;
        case ckPaintBox: component = control = new TPaintBox(parent); break;
        case ckPanel: {
            auto* panel = new TPanel(parent);
            panel->SetColor(d.Color);
            component = control = panel;
            break;
        }
        case ckImageList: {
            // Image lists and timers belong to the form itself, whatever Parent says, and are
            // deleted with it.
            auto* list = new TImageList(this);
            list->SetSize(d.Width, d.Height);
            component = list;
            break;
        }
        case ckTimer: {
            auto* timer = new TTimer(this);
            timer->SetInterval(d.Interval);
            timer->SetEnabled(d.Enabled);
            component = timer;
            break;
        }
        case ckListBox: {
            auto* list = new TListBox(parent);
            list->SetMultiSelect(d.MultiSelect);
            list->SetItems(d.Items);
            list->setFrameShape(QFrame::StyledPanel);
            // A list box leaves control null and so skips the shared block below; its bounds have
            // to be set here.
            list->setGeometry(d.Left, d.Top, d.Width, d.Height);
            component = list;
            break;
        }
        default: component = control = CreateStandardControl(d, parent); break;
        }
        // The object name is what BindComponentEvent puts into its error text.
        component->setObjectName(QString::fromStdString(d.Name));
        if (control) {
            control->SetBounds(d.Left, d.Top, d.Width, d.Height);
            control->SetHint(d.Hint);
            control->SetVisible(d.Visible);
            control->SetAlign(d.Align);
        }
        components_[d.Name] = component;
    }
}

// Fills the event members from the binder. The members hold copies of the handlers, because the
// binder is a local of Create and is gone when that returns.
void TForm::BindEvents(const TFormBinder& binder)
{
    for (const TEventBinding& binding : description_.Events) {
        // The form's own events are all notify events, so a mouse handler named for one of them
        // throws before the event's name is even checked.
        const TNotifyEvent& handler = HandlerOf<TNotifyEvent>(binder, binding);
        const std::string& e = binding.Event;
        TNotifyEvent* target = e == "OnCreate"       ? &OnCreate
                               : e == "OnDestroy"    ? &OnDestroy
                               : e == "OnShow"       ? &OnShow
                               : e == "OnHide"       ? &OnHide
                               : e == "OnActivate"   ? &OnActivate
                               : e == "OnDeactivate" ? &OnDeactivate
                                                     : nullptr;
        if (!target)
            throw EFormDescriptionError(Name() + " has no event " + e);
        *target = handler;
    }
    for (const TComponentDescription& d : description_.Components)
        for (const TEventBinding& binding : d.Events)
            BindComponentEvent(components_.at(d.Name), binding, binder);
}

QObject* TForm::FindComponent(const std::string& name) const
{
    const auto found = components_.find(name);
    return found == components_.end() ? nullptr : found->second;
}

// Resize goes first because it clamps negative sides to 0 and, on a framed form, moves the fixed
// size that would otherwise hold setGeometry back.
void TForm::SetBounds(int left, int top, int width, int height)
{
    Resize(width, height);
    setGeometry(QRect(QPoint(left, top), size()));
    AlignControls(this);  // a hidden window gets its resize event only when shown
}

void TForm::SetSize(int width, int height)
{
    Resize(width, height);
    AlignControls(this);
}

void TForm::Resize(int width, int height)
{
    const QSize size(std::max(width, 0), std::max(height, 0));
    if (description_.Borderless)
        resize(size);
    else
        setFixedSize(size);  // a dialog border: the user does not resize it
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignControls(this);
}

// Both directions are QPointers, so either form may be freed first; changeEvent skips the entries
// that have become null. Each call adds an entry, so it should be called once per form.
void TForm::SetOwner(TForm& owner)
{
    owner_ = &owner;
    owner.owned_.push_back(this);
}

void TForm::SetStayOnTop(bool onTop)
{
    // Changing the widget's flags would re-create the window and hide it; the window
    // handle's flag changes the style in place.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Updates the widget's record of its flags without touching the native window. StayOnTop reads
    // this record, and a window created later takes the flag from it, which covers the case of no
    // window handle yet.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

bool TForm::StayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Calls the handler with the form as sender, through RunHandler; an event without a handler is
// skipped.
void TForm::Fire(const TNotifyEvent& event)
{
    if (event)
        RunHandler([&] { event(this); });
}

// Qt's show, hide, showNormal and showMinimized all end up here, so the steps before mapping
// cannot be bypassed.
void TForm::setVisible(bool visible)
{
    // Passes only for a form going from hidden to shown. When changeEvent calls showMinimized on a
    // visible owned form, isHidden() is false and the minimised state is kept.
    if (visible && isHidden()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);  // shown by the program: never as an icon
        if (owner_)
            SkipTaskbar(*this);  // a window manager may drop the mark when the window is withdrawn
    }
    // The callback names QWidget::setVisible explicitly; a plain setVisible would enter this
    // override again.
    if (description_.Borderless)
        QWidget::setVisible(visible);
    else
        opener_.SetVisible(*this, visible, [&] { QWidget::setVisible(visible); });
}

bool TForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (!description_.Borderless)
        placement_.NativeEvent(*this, eventType, message);
    return QWidget::nativeEvent(eventType, message, result);
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window, and must not fire OnShow.
    if (event->spontaneous())
        return;
    Fire(OnShow);
    // In the size the show handler left, before the window manager maps the window; the
    // system chooses the first place of a form shown where it puts it.
    if (description_.Position == poScreenCenter)
        placement_.Shown(*this, [this] { return WorkArea(*this); });
    else if (!description_.Borderless && (description_.Position != poDefault || shownBefore_))
        placement_.Shown(*this);
    // Set after the placing above, so a framed poDefault form is left to the window manager at its
    // first show (the flag is false) and handed to placement_ from the second show on.
    shownBefore_ = true;
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        // Comes before OnHide, so the handler already finds the final ModalResult. A result set
        // earlier, by a button for instance, stays: EndModal acts only while the result is still
        // mrNone.
        EndModal(mrCancel);
        Fire(OnHide);
    }
}

TModalResult TForm::ShowModal()
{
    if (modalLoop_)
        return mrCancel;  // already modal, e.g. closed while a request of its own still waits
    modalResult_ = mrNone;
    // Qt applies a change of modality when the window is next shown, so it is set before show().
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Registered before show(), because an OnShow handler may already set a result or hide the
    // form, and both look at modalLoop_.
    modalLoop_ = &loop;
    show();
    raise();
    activateWindow();
    // quit() has no effect on a loop that is not running yet. If OnShow has closed the form,
    // exec() would wait for an end that has already happened, so it is skipped.
    if (modalResult_ == mrNone && Visible())
        loop.exec();
    // Cleared before hide(), so that the hide event finds no modal run to end.
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    // Covers a loop that ended without a result, as when the application quits.
    return modalResult_ == mrNone ? mrCancel : modalResult_;
}

// Stores the result in any case, but closes the form only during a modal run; mrNone stores
// without closing.
void TForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    if (result != mrNone && modalLoop_) {
        modalLoop_->quit();
        hide();  // at once, even while a nested loop still runs
    }
}

// Ends a modal run that has no result yet. Close and hide events both call it, and whichever comes
// second changes nothing.
void TForm::EndModal(TModalResult result)
{
    if (modalLoop_ && modalResult_ == mrNone)
        SetModalResult(result);
}

void TForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    EndModal(mrCancel);
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        Fire(isActiveWindow() ? OnActivate : OnDeactivate);
    if (event->type() == QEvent::WindowStateChange) {
        const bool minimized = isMinimized();
        // Equal flags mean that another state changed: going from maximised to normal compares
        // false with false and leaves the owned forms alone.
        if (minimized == static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized))
            return;
        // Forms that were freed, are hidden or already have the right state are passed over;
        // showMinimized would otherwise bring a hidden form on screen. Each owned form gets its
        // own state event and so passes the change on to the forms it owns.
        for (const QPointer<TForm>& form : owned_)
            if (form && form->isVisible() && form->isMinimized() != minimized)
                minimized ? form->showMinimized() : form->showNormal();
    }
}
