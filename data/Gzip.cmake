# cmake -DINPUT=<file> -DOUTPUT=<file>.gz -P Gzip.cmake
# Compresses a file the way Debian's packages expect: best compression, with
# neither the file's name nor a time stamp in the header.
execute_process(COMMAND gzip -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip could not compress ${INPUT}")
endif()
