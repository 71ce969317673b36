# Writes the bash completion with the colour names that NAMES prints when
# given NAMES_ARGUMENT.
execute_process(COMMAND ${NAMES} ${NAMES_ARGUMENT} OUTPUT_VARIABLE VELUNARI_COLOR_NAMES
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${IN} ${OUT} @ONLY)
