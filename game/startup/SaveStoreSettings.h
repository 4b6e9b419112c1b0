// The save-file store's settings, a content asset ("SaveStore"): the pass phrase of the scramble.
#pragma once

#include <string>

namespace Tessal {

class SaveStoreSettings {
public:
    /// 20 lowercase ASCII letters. Never logged.
    std::string PassPhrase;

    template <class Visitor>
    void Reflect(Visitor& v) {
        v("PassPhrase", PassPhrase);
    }
};

} // namespace Tessal
