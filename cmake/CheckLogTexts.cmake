# Fails when a line for the log is a fixed English text that is not translated: the log's lines
# go through QCoreApplication::translate("Logging", ...) or tr(), so that the log reads in one
# language. Texts made elsewhere (an error's message, a joined name) are not looked at.
# Run as: cmake -DSOURCE_DIR=<src> -P CheckLogTexts.cmake
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(faults 0)
foreach(source ${sources})
  file(READ "${source}" text)
  string(REGEX MATCHALL "log::(info|warning|error)\\([ \t\r\n]*(QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)\\([ \t\r\n]*\"[^\"]*\""
         found "${text}")
  foreach(call ${found})
    string(REGEX REPLACE "[ \t\r\n]+" " " call "${call}")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    message(SEND_ERROR "${shown}: a log line that is not translated: ${call}")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} log line(s) not translated")
endif()
