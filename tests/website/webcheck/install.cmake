# Installs the pinned npm packages of the web checks when they are missing or
# older than the lock file.
if(NOT EXISTS "${DIR}/node_modules/.package-lock.json"
   OR "${DIR}/package-lock.json" IS_NEWER_THAN "${DIR}/node_modules/.package-lock.json")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --silent
                  WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci in ${DIR} failed: ${result}")
  endif()
endif()
