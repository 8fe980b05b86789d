#include "support/fakescreen.h"

namespace tavix {

// The window's start states: lists 1-3 on, Forms, Write Numbers, List Others
// and Sort By Alpha on; everything else off.
FakeScreen::FakeScreen() {
  for (Box b : {Box::Basewrd1_on, Box::Basewrd2_on, Box::Basewrd3_on, Box::Forms,
                Box::Writenumbers, Box::others, Box::sortbyalpha}) {
    setbox(b, true);
  }
}

}  // namespace tavix
