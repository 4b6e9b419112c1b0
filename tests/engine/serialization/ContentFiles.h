// A content folder in a temporary directory, filled by the test.
#pragma once

#include "engine/io/Files.h"

#include <filesystem>
#include <string>

namespace engine::testing {

class ContentFolder {
public:
    ContentFolder() {
        static int counter = 0;
        _root = (std::filesystem::temp_directory_path() /
                 ("idleshop-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                    .string();
        std::filesystem::remove_all(_root);
        for (const char* sub : {"scenes", "templates", "assets"})
            Files::CreateDirectory(_root + "/" + sub);
    }
    ~ContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    const std::string& Root() const { return _root; }
    /// Writes `text` to `relative` (e.g. "templates/Customer.json").
    void Write(const std::string& relative, const std::string& text) const {
        Files::WriteAllText(_root + "/" + relative, text);
    }

private:
    std::string _root;
};

} // namespace engine::testing
