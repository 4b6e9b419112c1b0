// A content error: a bad scene, template, asset or manifest file. The message names the file, the object
// path and the field.
#pragma once

#include "engine/core/Exceptions.h"

#include <string>

namespace engine {

class ContentException : public FormatException {
public:
    /// `objectPath` and `field` may be empty (a file-level error).
    ContentException(std::string file, std::string objectPath, std::string field, std::string reason);
    const std::string& File() const { return _file; }
    const std::string& ObjectPath() const { return _objectPath; }
    const std::string& FieldName() const { return _field; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _file, _objectPath, _field, _reason;
};

} // namespace engine
