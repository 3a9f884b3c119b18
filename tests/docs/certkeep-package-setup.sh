# What the certkeep package's guide starts from, in an empty folder: the
# program in the folder (as unpacked), the certificate server's stand-in
# running, and its address and CA in .env.
ln -s "$(command -v certkeep)" certkeep
python3 "$TAVO_SRC/tests/fixtures/certserver/certserver.py" "$TRANSCRIPT_SETUP_LOG.server" > "$TRANSCRIPT_SETUP_LOG.address" 2>&1 &
until [ -s "$TRANSCRIPT_SETUP_LOG.address" ]; do sleep 0.2; done
cat > .env <<ENV
SERVER_HOST=127.0.0.1
SERVER_PORT=$(cat "$TRANSCRIPT_SETUP_LOG.server/port")
SSL_CERT_FILE=$TRANSCRIPT_SETUP_LOG.server/pki/ca.pem
ENV
