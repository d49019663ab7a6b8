// What the setup screens are built of: the fixed tool-window frame (a small title bar with
// only a close button, a client area of a fixed size, no taskbar button), and their push
// buttons and frames, each made with its design name and place.
#pragma once

#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

void MakeFixedToolWindow(QWidget* window, int clientWidthPx, int clientHeightPx);

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent,
                        const QRect& place);
QGroupBox* MakeFrame(const QString& name, const QString& caption, QWidget* parent,
                     const QRect& place);
