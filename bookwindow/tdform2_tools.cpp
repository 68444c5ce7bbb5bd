#include "bookwindow/tdform2.h"

void TDForm2::buildTools() {}
void TDForm2::ReplaceButton1Click() {}
void TDForm2::ReplaceDialog1Find() {}
void TDForm2::ReplaceDialog1Replace(bool) {}
void TDForm2::ReplaceDialog1Close() {}
void TDForm2::BackColorButtonClick() {}
void TDForm2::HelpButtonClick() {}
void TDForm2::AboutButtonClick() {}
