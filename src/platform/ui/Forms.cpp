#include "platform/ui/Forms.h"

#include <QEvent>
#include <QShowEvent>
#include <QWindow>

namespace {

template <class E> const E& HandlerOf(const TFormBinder& binder, const TEventBinding& binding)
{
    const TFormBinder::THandler& handler = binder.Lookup(binding.Handler);
    if (!std::holds_alternative<E>(handler))
        throw EFormDescriptionError(binding.Handler + " does not fit " + binding.Event);
    return std::get<E>(handler);
}

void BindComponentEvent(QObject* component, const TEventBinding& binding, const TFormBinder& binder)
{
    const std::string& event = binding.Event;
    if (auto* control = dynamic_cast<TControl*>(component)) {
        if (event == "OnClick") return void(control->OnClick = HandlerOf<TNotifyEvent>(binder, binding));
        if (event == "OnDblClick") return void(control->OnDblClick = HandlerOf<TNotifyEvent>(binder, binding));
        if (event == "OnMouseDown") return void(control->OnMouseDown = HandlerOf<TMouseEvent>(binder, binding));
        if (event == "OnMouseUp") return void(control->OnMouseUp = HandlerOf<TMouseEvent>(binder, binding));
        if (event == "OnMouseMove") return void(control->OnMouseMove = HandlerOf<TMouseMoveEvent>(binder, binding));
        if (auto* panel = dynamic_cast<TPanel*>(component); panel && event == "OnResize")
            return void(panel->OnResize = HandlerOf<TNotifyEvent>(binder, binding));
        if (auto* box = dynamic_cast<TPaintBox*>(component); box && event == "OnPaint")
            return void(box->OnPaint = HandlerOf<TNotifyEvent>(binder, binding));
    } else if (auto* timer = dynamic_cast<TTimer*>(component); timer && event == "OnTimer") {
        return void(timer->OnTimer = HandlerOf<TNotifyEvent>(binder, binding));
    } else if (auto* button = dynamic_cast<TButton*>(component); button && event == "OnClick") {
        return void(button->OnClick = HandlerOf<TNotifyEvent>(binder, binding));
    } else if (auto* edit = dynamic_cast<TEdit*>(component); edit && event == "OnKeyPress") {
        return void(edit->OnKeyPress = HandlerOf<TKeyPressEvent>(binder, binding));
    } else if (auto* list = dynamic_cast<TListBox*>(component)) {
        if (event == "OnClick") return void(list->OnClick = HandlerOf<TNotifyEvent>(binder, binding));
        if (event == "OnDblClick") return void(list->OnDblClick = HandlerOf<TNotifyEvent>(binder, binding));
    }
    throw EFormDescriptionError(component->objectName().toStdString() + " has no event " + event);
}

} // namespace

const TFormBinder::THandler& TFormBinder::Lookup(const std::string& name) const
{
    const auto found = handlers_.find(name);
    if (found == handlers_.end())
        throw EFormDescriptionError("no handler " + name);
    return found->second;
}

void TFormBinder::Add(const std::string& name, THandler handler)
{
    handlers_[name] = std::move(handler);
}

QObject* TFormBinder::Find(const std::string& name) const
{
    return form_.FindComponent(name);
}

TForm::TForm(TFormDescription description) : description_(std::move(description))
{
    setWindowFlags(description_.Borderless ? Qt::Window | Qt::FramelessWindowHint : Qt::Window);
    setObjectName(QString::fromStdString(description_.Name));
    setWindowTitle(QString::fromStdString(description_.Caption));
    setGeometry(description_.Left, description_.Top, description_.Width, description_.Height);
}

void TForm::Create()
{
    BuildComponents();
    TFormBinder binder(*this);
    Bind(binder);
    BindEvents(binder);
    Fire(OnCreate);
}

void TForm::Free()
{
    if (Visible())
        hide();
    Fire(OnDestroy);
    delete this;
}

void TForm::BuildComponents()
{
    for (const TComponentDescription& d : description_.Components) {
        if (components_.count(d.Name))
            throw EFormDescriptionError("two components named " + d.Name);
        QWidget* parent = this;
        if (!d.Parent.empty()) {
            parent = dynamic_cast<TControl*>(FindComponent(d.Parent));
            if (!parent)
                throw EFormDescriptionError("no parent " + d.Parent + " for " + d.Name);
        }
        QObject* component = nullptr;
        TControl* control = nullptr;
        QWidget* standard = nullptr;  // a standard control: placed, hinted and shown like a control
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
        case ckLabel: {
            auto* label = new TLabel(parent);
            label->SetCaption(d.Caption);
            component = standard = label;
            break;
        }
        case ckButton: {
            auto* button = new TButton(parent);
            button->SetCaption(d.Caption);
            component = standard = button;
            break;
        }
        case ckEdit: {
            auto* edit = new TEdit(parent);
            edit->SetText(d.Caption);
            component = standard = edit;
            break;
        }
        case ckListBox: {
            auto* list = new TListBox(parent);
            list->SetMultiSelect(d.MultiSelect);
            component = standard = list;
            break;
        }
        }
        component->setObjectName(QString::fromStdString(d.Name));
        if (standard) {
            standard->setGeometry(d.Left, d.Top, std::max(d.Width, 0), std::max(d.Height, 0));
            standard->setToolTip(QString::fromStdString(d.Hint));
            standard->setVisible(d.Visible);
        }
        if (control) {
            control->SetBounds(d.Left, d.Top, d.Width, d.Height);
            control->SetHint(d.Hint);
            control->SetVisible(d.Visible);
            control->SetAlign(d.Align);
        }
        components_[d.Name] = component;
    }
}

void TForm::BindEvents(const TFormBinder& binder)
{
    for (const TEventBinding& binding : description_.Events) {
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

void TForm::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    AlignControls(this);  // a hidden window gets its resize event only when shown
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignControls(this);
}

void TForm::SetStayOnTop(bool onTop)
{
    // Changing the widget's flags would re-create the window and hide it; the window
    // handle's flag changes the style in place.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

bool TForm::StayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm::Fire(const TNotifyEvent& event)
{
    if (event)
        RunHandler([&] { event(this); });
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Fire(OnShow);
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        Fire(OnHide);
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        Fire(isActiveWindow() ? OnActivate : OnDeactivate);
}
