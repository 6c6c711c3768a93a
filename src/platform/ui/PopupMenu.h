#pragma once
// Pop-up menus: named items with captions and click handlers, opened at a screen point
// without waiting for the choice.
#include "platform/ui/Controls.h"

#include <QMenu>

#include <string>

class TPopupMenu : public QMenu {
public:
    explicit TPopupMenu(QWidget* parent, const std::string& name);

    void AddItem(const std::string& name, const std::string& caption, TNotifyEvent onClick);
    // The item of that name; throws std::out_of_range when there is none.
    QAction& Item(const std::string& name) const;
    void Popup(int X, int Y);
};
