/*
 * Builds menus whose items carry a name beside the caption, by which Item finds them again.
 */
#include "platform/ui/PopupMenu.h"

#include <stdexcept>

TPopupMenu::TPopupMenu(QWidget* parent, const std::string& name) : QMenu(parent)
{
    setObjectName(QString::fromStdString(name));
}

void TPopupMenu::AddItem(const std::string& name, const std::string& caption, TNotifyEvent onClick)
{
    QAction* action = addAction(QString::fromStdString(caption));
    action->setObjectName(QString::fromStdString(name));
    // The lambda keeps its own copy of the handler and calls it without a test, so onClick must
    // not be empty.
    connect(action, &QAction::triggered, this, [action, onClick] { RunHandler([&] { onClick(action); }); });
}

QAction& TPopupMenu::Item(const std::string& name) const
{
    for (QAction* action : actions())
        if (action->objectName().toStdString() == name)
            return *action;
    throw std::out_of_range("no menu item " + name);
}

void TPopupMenu::Popup(int X, int Y) { popup(QPoint(X, Y)); }
