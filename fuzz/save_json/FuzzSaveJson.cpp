// Save-file JSON reader: any input is read or refused with SaveFormatError; a record that is read writes back
// to text that reads to the same record, and converts to the binary form and back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "save/SaveFormatError.h"
#include "save/SavedDataBinary.h"
#include "save/SavedDataJson.h"
#include "SaveRecordCompare.h"

using namespace tako::Ostrel::SceneManagement;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SavedData record("");
    try {
        record = SavedDataJson::FromJson(text);
    } catch (const SaveFormatError&) {
        return 0;
    }
    const std::string written = SavedDataJson::ToJson(record);
    const SavedData back = SavedDataJson::FromJson(written);
    if (!tako::fuzzing::SameRecord(record, back) || SavedDataJson::ToJson(back) != written) std::abort();
    if (!tako::fuzzing::SameRecord(record, SavedDataBinary::FromBytes(SavedDataBinary::ToBytes(record)))) std::abort();
    return 0;
}
