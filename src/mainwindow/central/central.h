#pragma once

// The central area of the main window: its tab bar, its tab areas and the central widget, with the
// tab frame they hold.

#include "mainwindow/central/centralwidget.h"
#include "mainwindow/central/draggabletabbar.h"
#include "mainwindow/central/tabwidgetarea.h"
#include "tabs/widgets/tab.h"
