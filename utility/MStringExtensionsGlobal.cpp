/*
 * Forwards the global ToSentence to the Tessal one, so results match.
 */
#include "utility/MStringExtensionsGlobal.h"

#include "utility/MStringExtensions.h"

std::u16string MStringExtensions::ToSentence(std::u16string_view Input) {
    return Tessal::MStringExtensions::ToSentence(Input);
}
