#pragma once

class QLabel;
class QWidget;

// Labels are as wide as their text in the font at hand, as the labels of the
// layout size themselves; only the width follows the text.
void fitToText(QLabel *label);
void fitLabelsToText(QWidget *root);
