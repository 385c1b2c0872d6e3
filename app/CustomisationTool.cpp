#include "app/CustomisationTool.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/io/CustomisationRecord.h"

int RunCustomisationTool(const std::filesystem::path& file) {
    using engine::CustomisationRecord;
    // The reason a file holds no record goes to stderr through the log; stdout keeps the one line.
    CustomisationRecord::FileStatus status = CustomisationRecord::FileStatus::NotFound;
    const std::optional<CustomisationRecord> record = CustomisationRecord::Load(file, &status);
    if (status != CustomisationRecord::FileStatus::Read) {
        std::cerr << "taxi: customisation: cannot open '" << file.string() << "'\n";
        return 2;
    }
    if (!record) {
        std::cout << "null\n";
        return 0;
    }
    // Written by hand to keep the record's field order; the name is escaped as JSON.
    std::cout << "{\"file_Name\": " << nlohmann::json(record->file_Name).dump()
              << ", \"currentRim\": " << record->currentRim << ", \"currentTires\": " << record->currentTires
              << "}\n";
    return 0;
}
