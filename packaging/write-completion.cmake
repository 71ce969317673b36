# Writes the bash completion with the colour names that NAMES prints.
execute_process(COMMAND ${NAMES} OUTPUT_VARIABLE VELUNARI_COLOUR_NAMES
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${IN} ${OUT} @ONLY)
