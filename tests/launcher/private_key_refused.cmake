# Run with cmake -P: naming a private key as a trusted key must stop the configuration.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/PelmorixPatchKeys.cmake)
set(key ${OUTPUT_DIR}/private.pem)
file(WRITE ${key} "-----BEGIN PRIVATE KEY-----\nMIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg\n-----END PRIVATE KEY-----\n")
pelmorix_patch_keys_source(${OUTPUT_DIR}/keys.cpp PrivateKeys ${key})
