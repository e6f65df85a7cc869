// Binary object stream and save-record reader: any input is read or refused with an error; what is read
// writes back to a stream that reads the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/io/BinaryObjectStream.h"
#include "save/SaveFormatError.h"
#include "save/SavedDataBinary.h"
#include "../save_json/SaveRecordCompare.h"

using namespace tako::Ostrel::SceneManagement;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const tako::BinaryObject tree = tako::BinaryObjectStream::Read(bytes);
        const auto written = tako::BinaryObjectStream::Write(tree);
        if (tako::BinaryObjectStream::Write(tako::BinaryObjectStream::Read(written)) != written) std::abort();
    } catch (const tako::BinaryStreamError&) {
    }
    SavedData record("");
    try {
        record = SavedDataBinary::FromBytes(bytes);
    } catch (const SaveFormatError&) {
        return 0;
    }
    const auto written = SavedDataBinary::ToBytes(record);
    const SavedData back = SavedDataBinary::FromBytes(written);
    if (!tako::fuzzing::SameRecord(record, back) || SavedDataBinary::ToBytes(back) != written) std::abort();
    return 0;
}
