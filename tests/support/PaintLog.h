/*
 * Counts paint events per object and unites their regions by filtering the events of a window and
 * its widgets. Clear() starts a new measurement, so a test can count just the paints after one
 * action.
 */
#pragma once
// The paint events of a window and of every widget in it, with the area each widget painted.
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <map>

class TPaintLog : public QObject {
public:
    explicit TPaintLog(QWidget& window)
    {
        window.installEventFilter(this);
        // Finds widgets at any depth, but just those that exist now; a widget added later is not
        // logged.
        for (QWidget* child : window.findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++Paints[object];
            Painted[object] += static_cast<QPaintEvent*>(event)->region();
        }
        // False passes the event on, so the widget still paints.
        return false;
    }
    int Total() const
    {
        int total = 0;
        for (const auto& [object, count] : Paints)
            total += count;
        return total;
    }
    int Of(const QObject* object) const
    {
        // The cast serves the lookup; find() adds no entry for an unpainted object.
        const auto found = Paints.find(const_cast<QObject*>(object));
        return found == Paints.end() ? 0 : found->second;
    }
    QRegion AreaOf(const QObject* object) const
    {
        const auto found = Painted.find(const_cast<QObject*>(object));
        return found == Painted.end() ? QRegion() : found->second;
    }
    void Clear()
    {
        Paints.clear();
        Painted.clear();
    }

    std::map<QObject*, int> Paints;
    std::map<QObject*, QRegion> Painted;
};
