import QtWebView as Native

// The platform's web view. WebView loads this file only after WebEngine.prepare().
Native.WebView {}
