#pragma once
// The fonts the forms and skins name. Windows font names are mapped to installed scalable faces
// with the same metrics, so texts take the room the layouts give them.
#include <QFont>

// "MS Sans Serif", "Microsoft Sans Serif" and "Arial" are drawn with Liberation Sans, "Times New
// Roman" with Liberation Serif, "Courier New" with Liberation Mono. Runs once; later calls do
// nothing.
void MapWindowsFontNames();

// A form's font: "MS Sans Serif" of 8 points at 96 dots an inch, 11 pixels high.
QFont FormFont();
