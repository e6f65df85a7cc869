/*
 * Keeps the player's cloud values in plain files: one device copy, and a folder standing for the
 * account, where this device writes a single file of its own. ReadDevice supplies the device id
 * that CloudFile builds its name from, so the device copy has to be loaded before PushRemote runs.
 * Signing in, reading and pushing each go through ListCloudFolder first, then ReadStore opens the
 * individual files. An absent optional means "do not use and do not overwrite", while an empty set
 * of values may be written over. The remembered problem, path sets and failure flags keep repeated
 * failures from filling the log.
 */
#include "platform/services/LocalCloudService.h"

#include <exception>
#include <random>
#include <system_error>
#include <utility>

#include "platform/io/Files.h"
#include "platform/io/Log.h"

namespace tako {

namespace fs = std::filesystem;

namespace {

// 16 * 1,048,576 = 16,777,216 bytes, the limit handed to the read of the device copy and of cloud
// files alike.
constexpr std::size_t MaxStoreBytes = 16u << 20;
constexpr const char* NoCloud = "; playing on with the progress on this machine";

// Sixteen separately drawn hex digits of 4 bits each give 64 random bits, so machines get distinct
// file names without having to ask each other. The digits and lowercase letters also need no
// escaping in a file name.
std::string NewDeviceId() {
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(random)];
    return id;
}

}  // namespace

LocalCloudService::LocalCloudService() : LocalCloudService(Options{}) {}

LocalCloudService::LocalCloudService(Options options) : _options(std::move(options)) {}

// The flush belongs here and not in the base destructor, where virtual calls would no longer reach
// this class's WriteDevice. An exception leaving a destructor ends the program, hence the catch.
LocalCloudService::~LocalCloudService() {
    try {
        FlushIfDirty();
    } catch (const std::exception& error) {
        Log::PlatformError(std::string("Cloud values not written at shutdown: ") + error.what());
    }
}

void LocalCloudService::SetAchievementsPresenter(std::function<void(const std::vector<std::string>&)> presenter) {
    _presenter = std::move(presenter);
}

fs::path LocalCloudService::DeviceFile() const {
    const fs::path dir = _options.deviceDir.empty() ? Files::PersistentDir() : _options.deviceDir;
    return dir / DeviceFileName;
}

// A given cloudDir is the folder itself, with no name appended; DefaultCloudDirName is added only
// below the persistent directory.
fs::path LocalCloudService::CloudDir() const {
    return _options.cloudDir.empty() ? Files::PersistentDir() / DefaultCloudDirName : _options.cloudDir;
}

// Relies on the non-empty id that ReadDevice puts into the local values; a different id means a
// different file.
fs::path LocalCloudService::CloudFile() const { return CloudDir() / ("device-" + Local().Device() + ".kv"); }

bool LocalCloudService::IsCloudFileName(const std::string& fileName) {
    // The prefix has 7 characters and the suffix 3, so more than 10 demands at least one character
    // between them: "device-.kv" is refused, "device-a.kv" accepted.
    return fileName.size() > 10 && fileName.starts_with("device-") && fileName.ends_with(".kv");
}

void LocalCloudService::ReportFolder(const std::string& problem) {
    // Only a change of text gets past this line. The empty text of a good listing resets the
    // memory, so a folder that vanishes, returns and vanishes again is warned about twice.
    if (problem == _folderProblem) return;
    _folderProblem = problem;
    if (!problem.empty()) Log::PlatformWarning("Cloud folder " + CloudDir().string() + problem + NoCloud);
}

std::optional<std::vector<fs::path>> LocalCloudService::ListCloudFolder() {
    const fs::path dir = CloudDir();
    std::error_code error;
    // The error is not examined here: if creation fails, the status query below finds no folder
    // and reports it.
    if (_options.cloudDir.empty()) fs::create_directories(dir, error);
    const fs::file_status status = fs::status(dir, error);
    if (!fs::exists(status)) {
        ReportFolder(" does not exist");
        return std::nullopt;
    }
    if (!fs::is_directory(status)) {
        ReportFolder(" is not a folder");
        return std::nullopt;
    }
    std::vector<fs::path> files;
    try {
        // The insert succeeds only the first time a directory is seen, so the clean-up is not
        // repeated at each listing. ReadStore shares the same set.
        if (_cleanedDirs.insert(dir).second) Files::CleanLeftovers(dir);
        for (fs::path& file : Files::List(dir)) {
            if (IsCloudFileName(file.filename().string())) files.push_back(std::move(file));
        }
    } catch (const IoError& e) {
        ReportFolder(" cannot be read (" + e.Cause() + ")");
        return std::nullopt;
    }
    ReportFolder("");
    return files;
}

std::optional<CloudVariables> LocalCloudService::ReadStore(const fs::path& file) {
    try {
        if (_cleanedDirs.insert(file.parent_path()).second) Files::CleanLeftovers(file.parent_path());
        if (!Files::Exists(file)) return CloudVariables();
        CloudVariables::ParseResult parsed = CloudVariables::Parse(Files::ReadAllText(file, MaxStoreBytes));
        switch (parsed.status) {
            case CloudVariables::ParseStatus::Ok: return std::move(parsed.variables);
            case CloudVariables::ParseStatus::Damaged: {
                // Renaming comes before the empty result, which lets callers write a new file at
                // this path. An IoError here goes to the catch below and gives nullopt, so the
                // damaged file is not overwritten.
                const fs::path aside = Files::RenameAside(file);
                Log::PlatformWarning("Cloud file " + file.string() + " is damaged (" + parsed.error +
                                     "); set aside as " + aside.filename().string() + ", its values are not used");
                return CloudVariables();
            }
            case CloudVariables::ParseStatus::Newer:
                if (_leftAlone.insert(file).second) {
                    Log::PlatformWarning("Cloud file " + file.string() + ": " + parsed.error +
                                         "; left alone and not used");
                }
                return std::nullopt;
        }
    } catch (const IoError& error) {
        // The set is shared with the newer-format case above, so a file is reported once,
        // whichever reason came first.
        if (_leftAlone.insert(file).second) {
            Log::PlatformError(std::string("Cloud file left alone: ") + error.what());
        }
    }
    return std::nullopt;
}

bool LocalCloudService::SignInResult() { return ListCloudFolder().has_value(); }

std::optional<CloudVariables> LocalCloudService::ReadRemote() {
    const std::optional<std::vector<fs::path>> files = ListCloudFolder();
    if (!files) return std::nullopt;
    CloudVariables remote;
    for (const fs::path& file : *files) {
        // A file that gives nothing is skipped and the others still count. A readable folder
        // without device files yields empty values, not nullopt.
        if (std::optional<CloudVariables> values = ReadStore(file)) remote.MergeFrom(*values);
    }
    return remote;
}

bool LocalCloudService::PushRemote(const CloudVariables& local) {
    // Without this check a missing folder would look to ReadStore like a missing file, and the
    // push would go on to write into it.
    if (!ListCloudFolder()) return false;
    const fs::path file = CloudFile();
    std::optional<CloudVariables> own = ReadStore(file);
    if (!own) return false;                   // reported by the read; never overwritten
    if (!own->MergeFrom(local)) return true;  // the folder holds all of it already
    // Values started from a missing or damaged file carry no id yet, so the stamp is set before
    // writing.
    own->SetDevice(local.Device());
    try {
        Files::WriteAllText(file, own->Serialise());
    } catch (const IoError& e) {
        // Said once, until a write goes through again (the cause names a new temporary file each time).
        if (!_writeFailing) {
            Log::PlatformError("Cloud folder " + CloudDir().string() + " cannot be written (" + e.Cause() +
                               "); the progress stays on this machine and goes to the folder once it can be written");
        }
        _writeFailing = true;
        return false;
    }
    _writeFailing = false;
    return true;
}

CloudVariables LocalCloudService::ReadDevice() {
    std::optional<CloudVariables> device = ReadStore(DeviceFile());
    // Missing and damaged files still give values and leave writing enabled. Only nullopt blocks
    // WriteDevice, and an id made below then lives in memory only.
    _deviceUnreadable = !device;
    CloudVariables local = device ? std::move(*device) : CloudVariables();
    if (local.Device().empty()) {
        // Kept with the device copy, so that this device goes on writing the same file of the cloud folder.
        local.SetDevice(NewDeviceId());
        MarkDeviceChanged();
    }
    return local;
}

void LocalCloudService::WriteDevice(const CloudVariables& local) {
    if (_deviceUnreadable) return;  // reported when the read failed; the values live in memory for this run
    try {
        Files::WriteAllText(DeviceFile(), local.Serialise());
        _deviceWriteFailing = false;
    } catch (const IoError& error) {
        // Said once, until a write goes through again; the values live in memory meanwhile.
        if (!_deviceWriteFailing) Log::PlatformError(std::string("Cloud values not written: ") + error.what());
        _deviceWriteFailing = true;
    }
}

std::int64_t LocalCloudService::WallClockMs() const {
    return _options.wallClockMs ? _options.wallClockMs() : CloudServiceBase::WallClockMs();
}

void LocalCloudService::PresentAchievements(const std::vector<std::string>& unlocked) {
    if (_presenter) {
        _presenter(unlocked);
        return;
    }
    std::string text = "Achievements unlocked (" + std::to_string(unlocked.size()) + ")";
    // Two ids a and b give "Achievements unlocked (2): a, b"; an empty list ends after "(0)"
    // without a colon.
    for (std::size_t i = 0; i < unlocked.size(); ++i) text += (i == 0 ? ": " : ", ") + unlocked[i];
    Log::PlatformInfo(text);
}

}  // namespace tako
