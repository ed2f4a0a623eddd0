// The plain list box of the control library, for the dialogs that list texts.
#pragma once

#include <wx/listbox.h>

namespace CT {

class CListBox2 : public wxListBox {
 public:
  using wxListBox::wxListBox;
};

}  // namespace CT
